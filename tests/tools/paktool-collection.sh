#!/usr/bin/env bash
# paktool and a collection: check reads [Product2] .., the publisher's Product= buttons, their
# conditions and the runtimes; preview takes each product's state.
set -euo pipefail
paktool=$1 root=$2 bin=$3
source "$(dirname "$0")/common.sh"
src="$work/src"
demo_source "$src"
echo x > "$work/install.exe"
# The demo's settings without its own collection (this test writes its own).
sed '/^. A collection/,$d' "$src/install.ini" > "$work/plain.ini"
args=(disc "$src" --exe "$work/install.exe" -o "$work/disc" --force)
mkdir -p "$src/files/two" "$src/files/redist"
# Programs, so that check says what Windows will of their signatures.
for f in two/setup.exe two/uninst.exe redist/vc.exe; do cp "$bin/fake_installer.exe" "$src/files/$f"; done
for n in 1 2 3; do cp "$src/pictures/manual_0$n.png" "$src/pictures/two_0$n.png"; done
collection() { # more sections
  { cat "$work/plain.ini"
    printf '[Product2]\r\nName=Two\r\nBrand=OC Demo\r\nGUID={TWO}\r\ninstall=two\\setup.exe /s\r\nuninstall=two\\uninst.exe\r\nPrerequisites=1\r\n'
    printf '[Prerequisite1]\r\nRun=redist\\vc.exe /q\r\nName=VC runtime\r\nUnless=key:HKLM\\SOFTWARE\\VC\r\n'
    printf '[Button2]\r\nPictures=two\r\nX=20\r\nY=200\r\nProduct=2\r\nAction=install\r\n'
    printf '[Button3]\r\nPictures=two\r\nX=20\r\nY=230\r\nProduct=2\r\nAction=play\r\n'
    printf '%s' "${1:-}"; } > "$src/install.ini"
}

# A sound collection: what check says of it.
collection
report=$("$paktool" "${args[@]}" 2>&1) || fail "a collection was refused: $report"
says "$report" "[Product2] installed while: HKLM (or HKCU)\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{TWO}" \
  "[Prerequisite1] runs redist\\vc.exe unless its condition holds" \
  "[Button2] installs product 2" "[Button3] starts product 2" \
  "warning: two\\setup.exe is unsigned" "warning: redist\\vc.exe is unsigned"

# preview: each product's state.
for states in "1=not-installed,2=not-installed:button2" "1=not-installed,2=installed:button3"; do
  said=$("$paktool" preview "$work/disc" --state "${states%%:*}" --places -o "$work/p.png") ||
    fail "preview --state ${states%%:*}: $said"
  grep -q "^${states#*:} at " <<<"$said" || fail "--state ${states%%:*} did not show ${states#*:}: $said"
done
said=$("$paktool" preview "$work/disc" --state installed --places -o "$work/p.png")
grep -q "^button3 at " <<<"$said" && fail "--state installed (product 1 only) showed product 2's PLAY: $said"
refused "--state installed|not-installed (or each product's" preview "$work/disc" --state 9=installed -o "$work/p.png"

# What the menu could not act on stops the disc, in its own words.
cp -r "$work/disc" "$work/before"
for row in \
  "[Button4]\r\nPictures=two\r\nX=20\r\nY=260\r\nProduct=5\r\nAction=install\r\n|[Button4] acts for product 5, which the disc does not describe" \
  "[Button4]\r\nPictures=two\r\nX=20\r\nY=260\r\nProduct=9\r\nAction=install\r\n|[Button4] Product=9 Action=install: Product is a product's number, 1 to 8" \
  "[Button4]\r\nPictures=two\r\nX=20\r\nY=260\r\nOpen=manual.txt\r\nHiddenIf=key:HKLM\\\\..\\\\..\\\\SAM\r\n|[Button4] HiddenIf=key:HKLM\\..\\..\\SAM: a registry path has no empty, . or .. part" \
  "[Button4]\r\nPictures=two\r\nX=20\r\nY=260\r\nOpen=manual.txt\r\nShownIf=file:..\\\\..\\\\x.dll\r\n|[Button4] ShownIf=file:..\\..\\x.dll: file: names a file inside the game's folder" \
  "[Prerequisite2]\r\nRun=redist\\\\gone.exe\r\n|[Prerequisite2] redist\\gone.exe is not on the disc" \
  "[Product3]\r\nName=Three\r\nBrand=OC Demo\r\ninstall=three\\\\setup.exe\r\n|[Product3] three\\setup.exe (install=) is not on the disc"; do
  collection "$(printf "${row%%|*}")"
  refused "${row#*|}" "${args[@]}"
done
diff -r "$work/before" "$work/disc" >/dev/null || fail "a refused disc changed the disc in place"
finish
