#!/usr/bin/env bash
# paktool and the publisher's own buttons: check reports each button's sections, pictures,
# place and target; preview draws them; disc takes them from SOURCE/install.ini.
set -euo pipefail
paktool=$1 root=$2
source "$(dirname "$0")/common.sh"

src="$work/src"
mkdir -p "$src/files/docs" "$src/files/extras" "$src/files/directX"
cp -r "$root/demo/pictures" "$src/"
for f in setup.exe uninst.exe DSETUP.dll dsetup32.dll; do echo x > "$src/files/$f"; done
echo "the manual" > "$src/files/docs/Manual.txt"
echo x > "$work/install.exe"
for state in 1 2 3; do cp "$root/demo/pictures/exit_01.png" "$src/pictures/manual_0$state.png"; done  # narrower than the demo's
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
  "error: missing_01.png is missing"
[ -e "$work/disc" ] && fail "the disc was put in place despite the errors"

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

finish
