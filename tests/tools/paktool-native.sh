#!/usr/bin/env bash
# The native paktool on this machine: packs the demo disc's pictures, reads them back, checks
# the disc and draws its preview.
set -euo pipefail
paktool=$1 root=$2
source "$(dirname "$0")/demo-source.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pak" "$work/disc/directX"
cp "$root"/demo/pictures/*.png "$work/pak/"
# A folder made by hand has no list of sums for the menu to check against.
sed '/^CheckDisc=/d' "$root/demo/install.ini" | iconv -f UTF-8 -t CP932 > "$work/pak/install.ini"
"$paktool" pack --version 1 "$work/disc/install.pak" "$work/pak" >/dev/null
"$paktool" list "$work/disc/install.pak" | grep -q 'version 1, 26 entries'
"$paktool" extract "$work/disc/install.pak" "$work/out" >/dev/null
diff -r "$work/pak" "$work/out"
mkdir -p "$work/disc/addon" "$work/disc/redist"
for f in install.exe setup.exe uninst.exe DSETUP.dll dsetup32.dll manual.txt addon/setup.exe \
  addon/uninst.exe redist/runtime.exe; do echo x > "$work/disc/$f"; done
"$paktool" check "$work/disc" | grep -q '^0 error(s), 0 warning(s)$'
"$paktool" preview "$work/disc" --state installed --hover exit -o "$work/menu.png" >/dev/null
file "$work/menu.png" | grep -q 'PNG image data, 400 x 300'
if "$paktool" check "$work/nothing" >/dev/null 2>&1; then echo "check of a missing folder passed"; exit 1; fi

# Every option the commands bind to their fields is in the help (the help comes from the
# rows that parse, which are made of the same bindings).
help=$("$paktool" --help | grep -E '^  paktool |^          [^ ]')  # the synopses
options=$(find "$root/tools/paktool" -name "*.cpp" -print0 | xargs -0 grep -ohE '(Text|Flag)\("-[-a-z0-9]*"' |
  grep -oE '"[^"]+"' | tr -d '"' | sort -u)
[ "$(printf '%s\n' "$options" | grep -c .)" -ge 30 ] || { echo "the commands' options were not found: $options"; exit 1; }
for o in $options; do
  grep -qE -- "(^| |\[)$o( |\]|$)" <<<"$help" || { echo "paktool --help does not show $o"; exit 1; }
done

# The language keys in docs/language-keys.md are what paktool keys prints, which is a pack the
# reader takes.
"$paktool" keys > "$work/keys.txt"
sed -n '/^```ini$/,/^```$/p' "$root/docs/language-keys.md" | sed '1d;$d' | diff - "$work/keys.txt" ||
  { echo "docs/language-keys.md differs from paktool keys (write it anew from its output)"; exit 1; }
# The settings' tables in docs/install-ini.md are what paktool settings prints, which is the
# one description the menu, check and the studio read.
"$paktool" settings > "$work/settings.md"
awk '/^<!-- settings /{on=1; if (n++) print ""} on&&!/^(<!--|\|)/{on=0} on' "$root/docs/install-ini.md" |
  diff - "$work/settings.md" ||
  { echo "docs/install-ini.md's tables differ from paktool settings (write them anew from its output)"; exit 1; }
demo_source "$work/src" && mkdir -p "$work/src/lang"
cp "$work/keys.txt" "$work/src/lang/fr.txt"
"$paktool" disc "$work/src" -o "$work/keys-disc" --exe "$work/disc/install.exe" > "$work/keys.log" ||
  { cat "$work/keys.log"; echo "a disc with the keys' pack was refused"; exit 1; }
grep -q "fr: 1 of [0-9]* words missing (the program's own serve): Title$" "$work/keys.log" ||
  { grep fr: "$work/keys.log"; echo "check did not say that the template lacks only the disc's own words"; exit 1; }
echo "1 passed, 0 failed"
