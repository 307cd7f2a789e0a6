#!/usr/bin/env bash
# The native paktool on this machine: packs the demo disc's pictures, reads them back, checks
# the disc and draws its preview.
set -euo pipefail
paktool=$1 root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pak" "$work/disc/directX"
cp "$root"/demo/pictures/*.png "$work/pak/"
iconv -f UTF-8 -t CP932 "$root/demo/install.ini" > "$work/pak/install.ini"
"$paktool" pack --version 1 "$work/disc/install.pak" "$work/pak" >/dev/null
"$paktool" list "$work/disc/install.pak" | grep -q 'version 1, 20 entries'
"$paktool" extract "$work/disc/install.pak" "$work/out" >/dev/null
diff -r "$work/pak" "$work/out"
for f in install.exe setup.exe uninst.exe DSETUP.dll dsetup32.dll manual.txt; do echo x > "$work/disc/$f"; done
"$paktool" check "$work/disc" | grep -q '^0 error(s), 0 warning(s)$'
"$paktool" preview "$work/disc" --state installed --hover exit -o "$work/menu.png" >/dev/null
file "$work/menu.png" | grep -q 'PNG image data, 400 x 300'
if "$paktool" check "$work/nothing" >/dev/null 2>&1; then echo "check of a missing folder passed"; exit 1; fi
echo "1 passed, 0 failed"
