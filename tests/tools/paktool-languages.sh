#!/usr/bin/env bash
# paktool and the players' languages: disc packs SOURCE/lang (and refuses what the menu would
# refuse), check reports each pack against the program's texts, preview --lang draws a
# language's own pictures.
set -euo pipefail
paktool=$1 root=$2
source "$(dirname "$0")/common.sh"

src="$work/src"
demo_source "$src"
cp -r "$root/demo/lang" "$src/"
echo x > "$work/install.exe"
args=(disc "$src" --exe "$work/install.exe" -o "$work/disc" --force)
disc() { "$paktool" "${args[@]}"; }

# The demo's packs: German complete with its own EXIT pictures, English incomplete.
report=$(disc) || fail "the demo's languages were refused: $report"
says "$report" "languages: de, en" "de: 54 key(s), 3 picture(s) of its own" \
  "warning: en: 44 of 53 words missing (the program's own serve): VersionFormat, ErrorBox" \
  "window title, a Japanese player: デモクエスト インストーラー (Ver.1.0)" \
  "window title, any other player: デモクエスト Setup (Ver.1.0)" \
  "de: window title: Demo-Abenteuer – Installation (Version 1.0)" \
  "en: window title: Demo Quest Setup (Ver.1.0)"
grep -q "warning: de" <<<"$report" && fail "the complete German pack was warned about: $report"
# For build pipelines: --strict fails on those warnings, without it check passes.
"$paktool" check "$work/disc" >/dev/null || fail "check failed on warnings alone"
refused "(--strict: the warnings fail it)" check "$work/disc" --strict
"$paktool" list "$work/disc/install.pak" | grep -qF 'lang\de\exit_01.png' || fail "no lang\\de\\exit_01.png entry"
# extract gives the packs back as they were written: UTF-8, byte for byte.
"$paktool" extract "$work/disc/install.pak" "$work/extracted" >/dev/null
for f in de.txt en.txt de/exit_01.png; do
  cmp -s "$src/lang/$f" "$work/extracted/lang/$f" || fail "extract changed lang/$f"
done

# What check finds in a pack: unknown and repeated keys, formats that take other arguments,
# characters the language's Windows 98 cannot show, a picture of another size.
printf 'Title=Jeu\nTitel=typo\nTitle=again\nCannotOpen=%%d introuvable\nExitButton=Sortie \xe2\x86\x92\n' > "$src/lang/fr.txt"
mkdir -p "$src/lang/fr"
cp "$root/demo/pictures/back.png" "$src/lang/fr/exit_01.png"
report=$(disc)
says "$report" "warning: fr: Title is stated again: the menu takes the first" \
  "warning: fr: unknown key(s), which the menu ignores: Titel (Title?)" \
  "warning: fr: 45 message text(s) missing or left out: those boxes show the program's English beside the buttons Windows writes in the player's language: ErrorBox, ReadErrorCaption" \
  "warning: fr: CannotOpen = \"%d introuvable\" takes other arguments than the program's" \
  "warning: fr: ExitButton holds → (U+2192), which Windows 98 and Me of this language (code page 1252) cannot show" \
  "warning: fr: lang\\fr\\exit_01.png is 400 x 300, exit_01.png is 110 x 22"
rm -rf "$src/lang/fr" "$src/lang/fr.txt"

# What the menu would refuse does not go on a disc.
cp -r "$work/disc" "$work/before"
printf 'Title=Caf\xe9\n' > "$src/lang/fr.txt"
refused "fr.txt is no language pack the menu reads: the pack is not UTF-8" "${args[@]}"
printf 'just words\n' > "$src/lang/fr.txt"
refused "fr.txt is no language pack the menu reads: line 1: a line without '='" "${args[@]}"
rm "$src/lang/fr.txt"
printf 'Title=x\n' > "$src/lang/French.txt"
refused "French.txt: a language pack is named <language tag>.txt" "${args[@]}"
rm "$src/lang/French.txt"
mkdir -p "$src/lang/de/extra" && echo x > "$src/lang/de/extra/a.png"
refused "a language's folder holds the menu's pictures" "${args[@]}"
rm -rf "$src/lang/de/extra"
echo x > "$src/lang/de/logo.png"
refused "a language's folder holds the menu's pictures" "${args[@]}"
rm "$src/lang/de/logo.png"
# A publisher's button's picture is the language's only while the button exists.
cp "$root/demo/pictures/exit_01.png" "$src/lang/de/extras_01.png"
refused "de/extras_01.png: a language's folder holds" "${args[@]}"
rm "$src/lang/de/extras_01.png"
diff -r "$work/before" "$work/disc" >/dev/null || fail "a refused disc changed the disc in place"

# A language's 2x forms and its own pictures for a publisher's button go on the disc, and check
# lists what they stand for.
cp "$root/demo/pictures/manual_01.png" "$src/lang/de/manual_01.png"
cp "$root/demo/pictures/back.png" "$src/lang/de/exit_01@2x.png"
report=$(disc) || fail "a language's 2x form and button picture were refused: $report"
says "$report" "de: its own pictures stand for the disc's exit_01.png, exit_02.png, exit_03.png, manual_01.png, exit_01@2x.png"
"$paktool" list "$work/disc/install.pak" | grep -qF 'lang\de\exit_01@2x.png' || fail "no lang\de\exit_01@2x.png entry"
"$paktool" list "$work/disc/install.pak" | grep -qF 'lang\de\manual_01.png' || fail "no lang\de\manual_01.png entry"
rm -f "$src/lang/de/manual_01.png" "$src/lang/de/exit_01@2x.png"

# preview --lang: the German EXIT where the pack has it, the default for a language without.
disc >/dev/null
"$paktool" preview "$work/disc" --state not-installed --lang de-AT -o "$work/de.png" | grep -q "language de" ||
  fail "preview --lang de-AT did not take the de pack"
"$paktool" preview "$work/disc" --state not-installed -o "$work/plain.png" >/dev/null
"$paktool" preview "$work/disc" --state not-installed --lang fr -o "$work/fr.png" | grep -q "no pack for fr" ||
  fail "preview --lang fr did not say it has no pack"
cmp -s "$work/plain.png" "$work/fr.png" || fail "a language without a pack drew other pictures"
cmp -s "$work/plain.png" "$work/de.png" && fail "the German preview is the default one"
refused "--lang takes a language tag" preview "$work/disc" --state installed --lang '../x' -o "$work/x.png"

finish
