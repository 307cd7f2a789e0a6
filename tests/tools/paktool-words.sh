#!/usr/bin/env bash
# paktool and [Words]: disc packs SOURCE/fonts (fonts only), check reads the section, the
# packed font and each language's words against its button, preview writes the words.
set -euo pipefail
paktool=$1 root=$2
source "$(dirname "$0")/common.sh"
src="$work/src"
demo_source "$src"
echo x > "$work/install.exe"
args=(disc "$src" --exe "$work/install.exe" -o "$work/disc" --force)
disc() { "$paktool" "${args[@]}" 2>&1; }
mkdir -p "$src/fonts" "$src/lang"
python3 "$root/tests/support/make-font.py" "$src/fonts/Blocks.ttf"
cp "$src/install.ini" "$work/plain.ini"
"$paktool" "${args[@]}" >/dev/null
"$paktool" preview "$work/disc" --state not-installed -o "$work/plain.png" >/dev/null

# The words in the packed font; a German word that shrinks, one too long for its button.
{ cat "$work/plain.ini"; printf '\n[Words]\nFont=fonts\\Blocks.ttf\nSize=9\nColor=#FFFFFF\n'; } > "$src/install.ini"
printf 'InstallButton=INSTALLIEREN JETZT\nExitButton=BEENDENBEENDENBEENDEN\n' > "$src/lang/de.txt"
report=$(disc) || fail "a disc with [Words] was refused: $report"
says "$report" "fonts\\Blocks.ttf: the font OC Blocks, loaded for the menu alone" \
  "de: install's word \"INSTALLIEREN JETZT\" is written smaller, on 2 lines, to fit gameinst_01.png" \
  "warning: de: exit's word \"BEENDENBEENDENBEENDEN\" does not fit exit_01.png: it ends in an ellipsis"
"$paktool" list "$work/disc/install.pak" | grep -qF 'fonts\Blocks.ttf' || fail "no fonts\\Blocks.ttf entry"
said=$("$paktool" preview "$work/disc" --state not-installed -o "$work/words.png")
says "$said" "words in the packed font OC Blocks"
cmp -s "$work/plain.png" "$work/words.png" && fail "preview wrote no words"
# A system font by name: natively a font of the machine stands in, and preview says which.
{ cat "$work/plain.ini"; printf '\n[Words]\nFont=Tahoma\n'; } > "$src/install.ini"
report=$(disc) || fail "[Words] Font=Tahoma was refused: $report"
says "$report" "in the system's font Tahoma"
said=$("$paktool" preview "$work/disc" --state not-installed -o "$work/tahoma.png")
says "$said" "standing in for Tahoma"

# What the menu could not use stops the disc.
cp -r "$work/disc" "$work/before"
for row in "Color=red|[Words] Color=red: a colour is #RRGGBB" \
           "Skip=Install,Nowhere|[Words] Skip=Install,Nowhere: 'Nowhere' is no button" \
           "Size=200|[Words] Size=200: not a whole number from 6 to 72" \
           "Font=fonts\\Gone.ttf|[Words] Font=fonts\\Gone.ttf: the disc has no fonts\\Gone.ttf"; do
  { cat "$work/plain.ini"; printf '\n[Words]\n%s\n' "${row%%|*}"; } > "$src/install.ini"
  refused "${row#*|}" "${args[@]}"
done
cp "$work/plain.ini" "$src/install.ini"
echo "not a font" > "$src/fonts/Broken.ttf"
refused "Broken.ttf is no font the menu can use: too short for a font" "${args[@]}"
rm "$src/fonts/Broken.ttf"
cp "$root/demo/pictures/back.png" "$src/fonts/back.png"
refused "back.png: the fonts folder holds TrueType and OpenType fonts (.ttf, .otf, .ttc) only" "${args[@]}"
rm "$src/fonts/back.png"
diff -r "$work/before" "$work/disc" >/dev/null || fail "a refused disc changed the disc in place"
finish
