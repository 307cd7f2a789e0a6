#!/usr/bin/env bash
# paktool and the publisher's own buttons: check reports each button's sections, pictures,
# place and target; preview draws them; disc takes them from SOURCE/install.ini.
set -euo pipefail
paktool=$1 root=$2
source "$(dirname "$0")/common.sh"

src="$work/src"
demo_source "$src" && rm "$src/files/manual.txt"
mkdir -p "$src/files/docs" "$src/files/extras"
echo "the manual" > "$src/files/docs/Manual.txt"
echo x > "$work/install.exe"
for state in 1 2 3; do cp "$root/demo/pictures/exit_0$state.png" "$src/pictures/manual_0$state.png"; done  # narrower than the demo's
cp "$root/demo/pictures/back.png" "$src/pictures/wide_01.png"
cp "$root/demo/pictures/exit_01.png" "$src/pictures/wide_02.png"
cp "$root/demo/pictures/exit_01.png" "$src/pictures/wide_03.png"
# The demo's settings without its own button.
demo_settings() { sed '/^\[Button1\]/,$d' "$root/demo/install.ini"; }
{
  demo_settings
  printf '[Button1]\nPictures=manual\nX=10\nY=10\nOpen=docs\\manual.txt\nName=Manual\n'
  printf '[Button2]\nPictures=manual\nX=10\nY=40\nWeb=https://example.com/help\n'
  printf '[Button3]\nPictures=manual\nX=350\nY=40\nFolder=extras\n'
  printf '[Button4]\nPictures=manual\nX=10\nY=70\nOpen=..\\..\\etc\\passwd\n'
  printf '[Button5]\nPictures=manual\nX=10\nY=100\nOpen=docs\\gone.pdf\n'
  printf '[Button6]\nPictures=manual\nX=10\nY=130\nWeb=http://example.com\n'
  printf '[Button7]\nPictures=wide\nX=10\nY=160\nFolder=docs\n'
  printf '[Button8]\nPictures=missing\nX=10\nY=190\nFolder=extras\n'
} > "$src/install.ini"

if report=$("$paktool" disc "$src" --exe "$work/install.exe" -o "$work/disc" 2>&1); then
  fail "a disc with wrong buttons was made"
fi
says "$report" "the publisher's buttons: 8" \
  "[Button1] opens docs\\manual.txt on the disc" \
  "[Button2] opens https://example.com/help" \
  "error: [Button3] manual_01.png at (350, 40) reaches outside the 400 x 300 background" \
  "error: install.ini [Button4] ..\\..\\etc\\passwd does not lie inside the disc folder" \
  "error: [Button5] the document docs\\gone.pdf is not on the disc" \
  "error: install.ini [Button6] Web=http://example.com is no https address" \
  "warning: [Button7] wide_02.png is not the size of wide_01.png" \
  "error: missing_01.png is missing: add $src/pictures/missing_01.png"
[ -e "$work/disc" ] && fail "the disc was put in place despite the errors"

# Paths read raw (no \n or \t escapes), Japanese names whose second byte is a backslash
# (表 is 0x95 0x5C): all open on the disc.
mkdir -p "$src/files/extras/tools" "$src/files/年表"
echo notes > "$src/files/docs/notes.txt"
echo tutorial > "$src/files/docs/tutorial.txt"
echo manual > "$src/files/docs/マニュアル.txt"
{
  demo_settings
  printf '[Button1]\nPictures=manual\nX=10\nY=10\nOpen=docs\\notes.txt\n'
  printf '[Button2]\nPictures=manual\nX=10\nY=40\nFolder=extras\\tools\n'
  printf '[Button3]\nPictures=manual\nX=10\nY=70\nOpen=docs\\tutorial.txt\n'
  printf '[Button4]\nPictures=manual\nX=10\nY=100\nOpen=docs\\マニュアル.txt\n'
  printf '[Button5]\nPictures=manual\nX=10\nY=130\nFolder=年表\n'
} > "$src/install.ini"
report=$("$paktool" disc "$src" --exe "$work/install.exe" -o "$work/raw" 2>&1) || fail "raw paths refused: $report"
says "$report" "[Button1] opens docs\\notes.txt on the disc" \
  "[Button2] opens extras\\tools on the disc" \
  "[Button3] opens docs\\tutorial.txt on the disc" \
  "[Button4] opens docs\\マニュアル.txt on the disc" \
  "[Button5] opens 年表 on the disc"

# Devices in any part, and documents the shell would run or follow: refused.
{
  demo_settings
  printf '[Button1]\nPictures=manual\nX=10\nY=10\nOpen=CON\n'
  printf '[Button2]\nPictures=manual\nX=10\nY=40\nOpen=docs\\aux.pdf\n'
  printf '[Button3]\nPictures=manual\nX=10\nY=70\nFolder=con\\con\n'
  printf '[Button4]\nPictures=manual\nX=10\nY=100\nOpen=LPT1.pdf\n'
  printf '[Button5]\nPictures=manual\nX=10\nY=130\nOpen=CONIN$\n'
  printf '[Button6]\nPictures=manual\nX=10\nY=160\nOpen=nul.txt\n'
  printf '[Button7]\nPictures=manual\nX=10\nY=190\nOpen=setup.exe\n'
  printf '[Button8]\nPictures=manual\nX=10\nY=220\nOpen=docs\\help.URL\n'
} > "$src/install.ini"
if report=$("$paktool" disc "$src" --exe "$work/install.exe" -o "$work/devices" 2>&1); then
  fail "a disc with device and program targets was made"
fi
says "$report" "[Button1] CON does not lie inside the disc folder (or names a device)" \
  "[Button2] docs\\aux.pdf does not lie inside" "[Button3] con\\con does not lie inside" \
  "[Button4] LPT1.pdf does not lie inside" "[Button5] CONIN\$ does not lie inside" \
  "[Button6] nul.txt does not lie inside" \
  "[Button7] Open=setup.exe is refused: the menu shows documents only" \
  "[Button8] Open=docs\\help.URL is refused: the menu shows documents only"
grep -q "opens" <<<"$report" && fail "check said it opens a target it refused: $report"

# The sound ones only: the disc is made, and preview draws the button.
{
  demo_settings
  printf '[Button1]\nPictures=manual\nX=10\nY=10\nOpen=docs\\manual.txt\n'
} > "$src/install.ini"
"$paktool" disc "$src" --exe "$work/install.exe" -o "$work/disc" >/dev/null || fail "the sound disc was refused"
"$paktool" preview "$work/disc" --state not-installed -o "$work/with.png" >/dev/null
"$paktool" check "$work/disc" | grep -qF "[Button1] opens docs\\manual.txt on the disc" || fail "check lost the button"
demo_settings > "$src/install.ini"
"$paktool" disc "$src" --exe "$work/install.exe" -o "$work/plain" >/dev/null
"$paktool" preview "$work/plain" --state not-installed -o "$work/without.png" >/dev/null
cmp -s "$work/with.png" "$work/without.png" && fail "preview did not draw the publisher's button"
# Under the pointer it shows its second picture.
"$paktool" preview "$work/disc" --state not-installed --hover button1 -o "$work/hover.png" >/dev/null ||
  fail "preview --hover button1 was refused"
cmp -s "$work/with.png" "$work/hover.png" && fail "preview --hover button1 drew the normal picture"
refused "--hover takes gamestart, install, directx, uninstall, exit or button1 .. button8" \
  preview "$work/disc" --state not-installed --hover button9 -o "$work/x.png"

# Add-ons: a program on the disc run and waited for, shown by the game's state; preview shows
# what a player sees in each state.
mkdir -p "$src/files/addon"
echo x > "$src/files/addon/setup.exe"
{
  demo_settings
  printf '[Button1]\nPictures=manual\nX=10\nY=10\nRun=addon\\setup.exe\nShown=installed\n'
  printf '[Button2]\nPictures=manual\nX=10\nY=40\nRun=addon\\gone.exe\n'
  printf '[Button3]\nPictures=manual\nX=10\nY=70\nRun=docs\\manual.txt\n'
  printf '[Button4]\nPictures=manual\nX=10\nY=100\nRun=..\\evil.exe\n'
  printf '[Button5]\nPictures=manual\nX=10\nY=130\nRun=addon\\setup.exe\nShown=later\n'
} > "$src/install.ini"
if report=$("$paktool" disc "$src" --exe "$work/install.exe" -o "$work/addons" 2>&1); then
  fail "a disc with wrong add-on buttons was made"
fi
says "$report" \
  "[Button1] runs addon\\setup.exe on the disc and waits for it, the menu hidden, shown only while the game is installed" \
  "error: [Button2] the program addon\\gone.exe is not on the disc" \
  "error: install.ini [Button3] Run=docs\\manual.txt is no program (.exe)" \
  "error: install.ini [Button4] ..\\evil.exe does not lie inside the disc folder" \
  "error: install.ini [Button5] Shown=later is none of always, installed or not-installed"
{
  demo_settings
  printf '[Button1]\nPictures=manual\nX=10\nY=10\nRun=addon\\setup.exe\nShown=installed\n'
} > "$src/install.ini"
"$paktool" disc "$src" --exe "$work/install.exe" -o "$work/addon" >/dev/null || fail "the add-on disc was refused"
"$paktool" preview "$work/addon" --state not-installed -o "$work/addon-not.png" >/dev/null
"$paktool" preview "$work/addon" --state installed -o "$work/addon-in.png" >/dev/null
"$paktool" preview "$work/plain" --state installed -o "$work/plain-in.png" >/dev/null
cmp -s "$work/addon-not.png" "$work/without.png" || fail "preview drew the add-on before the game is installed"
cmp -s "$work/addon-in.png" "$work/plain-in.png" && fail "preview did not draw the add-on once the game is installed"
rm -rf "$src/files/addon"

# The five buttons' places and a hidden DIRECTX ([Layout]): check says them, preview draws
# them, a disc without the DirectX files is then no warning, and a wrong line is an error.
rm -f "$src/files/DSETUP.dll" "$src/files/dsetup32.dll"; rm -rf "$src/files/directX"
mkdir -p "$work/directx-pictures" && mv "$src"/pictures/directX_0?.png "$work/directx-pictures/"
{ demo_settings; printf '[Layout]\nDirectX=hidden\nExit=20,250\n'; } > "$src/install.ini"
report=$("$paktool" disc "$src" --exe "$work/install.exe" -o "$work/layout" 2>&1) || fail "a layout was refused: $report"
says "$report" "[Layout] DIRECTX is hidden: players never see it" "[Layout] EXIT at (20, 250)" "0 warning(s)" \
  "hidden by [Layout]: the menu asks for none of its pictures (directX_01.png ...)"
mv "$work"/directx-pictures/* "$src/pictures/"
"$paktool" preview "$work/layout" --state not-installed -o "$work/layout.png" >/dev/null
cmp -s "$work/layout.png" "$work/without.png" && fail "preview did not draw the layout"
{ demo_settings; printf '[Layout]\nInstall=hidden\nExit=20\nFoo=1,2\n'; } > "$src/install.ini"
if report=$("$paktool" disc "$src" --exe "$work/install.exe" -o "$work/bad-layout" 2>&1); then
  fail "a wrong layout was taken"
fi
says "$report" "[Layout] Install=hidden: only the DirectX button may be hidden" \
  "[Layout] Exit=20: a place is X,Y in pixels" "[Layout] Foo is no button"

finish
