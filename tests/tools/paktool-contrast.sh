#!/usr/bin/env bash
# paktool preview --high-contrast: no background picture, each button as its name in Windows'
# High Contrast Black colours, the hovered one highlighted with a focus rectangle, at 100 % and
# 200 %, in the player's language. Pixels read back with ImageMagick.
set -euo pipefail
paktool=$1 root=$2
source "$(dirname "$0")/common.sh"

src="$work/src"
demo_source "$src" && cp -r "$root/demo/lang" "$src/"
echo x > "$work/install.exe"
"$paktool" disc "$src" --exe "$work/install.exe" -o "$work/disc" >/dev/null || fail "the demo disc was refused"
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
# White pixels (a name's strokes) inside a rectangle, inside its frame.
white_inside() { # file left top width height
  convert "$1" -crop "$4x$5+$2+$3" +repage -fill black +opaque white -format '%[fx:mean>0]' info:
}

for scale in 1 2; do
  out="$work/contrast-$scale.png"
  said=$("$paktool" preview "$work/disc" --state not-installed --hover install --high-contrast \
    --lang de --scale "$scale" -o "$out") || fail "preview --high-contrast at $scale was refused"
  says "$said" "high contrast, install highlighted, language de"
  s=$scale
  [ "$(pixel "$out" 2 2)" = 000000 ] || fail "x$s: the background is no black window: $(pixel "$out" 2 2)"
  # INSTALL at (245, 173), 110 x 22, under the pointer: cyan, its frame and focus rectangle black.
  ix=$((245 * s)) iy=$((173 * s)) w=$((110 * s)) h=$((22 * s))
  [ "$(pixel "$out" $((ix + 1)) $((iy + 1)))" = 1AEBFF ] || fail "x$s: the hovered face is $(pixel "$out" $((ix + 1)) $((iy + 1)))"
  [ "$(pixel "$out" "$ix" "$iy")" = 000000 ] || fail "x$s: the hovered frame is $(pixel "$out" "$ix" "$iy")"
  inset=$([ "$h" -ge 24 ] && echo 3 || echo 2)
  [ "$(pixel "$out" $((ix + inset)) $((iy + h / 2)))" = 000000 ] || fail "x$s: no focus rectangle"
  # EXIT at (279, 251): black face, white frame, a white name inside.
  ex=$((279 * s)) ey=$((251 * s))
  [ "$(pixel "$out" $((ex + 1)) $((ey + 1)))" = 000000 ] || fail "x$s: EXIT's face is $(pixel "$out" $((ex + 1)) $((ey + 1)))"
  [ "$(pixel "$out" "$ex" "$ey")" = FFFFFF ] || fail "x$s: EXIT's frame is $(pixel "$out" "$ex" "$ey")"
  [ "$(white_inside "$out" $((ex + 6)) $((ey + 3)) $((w - 12)) $((h - 6)))" = 1 ] || fail "x$s: EXIT shows no name"
  [ "$(identify -format '%wx%h' "$out")" = "$((400 * s))x$((300 * s))" ] || fail "x$s: wrong size"
done
# The names are the player's: German and English differ.
"$paktool" preview "$work/disc" --state not-installed --high-contrast --lang en -o "$work/en.png" >/dev/null
"$paktool" preview "$work/disc" --state not-installed --high-contrast --lang de -o "$work/de.png" >/dev/null
cmp -s "$work/en.png" "$work/de.png" && fail "the English and German names look the same"
finish
