#!/usr/bin/env bash
# scripts/play as a publisher's walk, on the shipping 32-bit program: a menu larger than the
# usual screen at 200 % shows whole (its client area is, pixel for pixel, what paktool preview
# draws for that state and scale), the installed state shows, and a press is shot.
set -euo pipefail
paktool=$1 root=$2 programs=$3
source "$(dirname "$0")/common.sh"
src="$work/src"
demo_source "$src"
# A 640 x 480 background: 1280 x 960 at 200 %, past a 1024 x 768 screen.
python3 - "$root/demo" "$src/pictures/back.png" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import make_pictures as m
open(sys.argv[2], 'wb').write(m.background(640, 480))
PY
"$paktool" disc "$src" --exe "$programs/install.exe" -o "$work/disc" >/dev/null
said=$(cd "$work" && bash "$root/scripts/play" "$work/disc" --scale 200 --state installed \
  --click exit --shot "$work/menu.png" 2>&1) || fail "scripts/play failed: $said"
grep -q "does not fit" <<<"$said" && fail "the menu did not fit play's own screen: $said"
"$paktool" preview "$work/disc" --state installed --scale 2 -o "$work/preview.png" >/dev/null
size=$(identify -format '%w %h' "$work/menu.png" 2>/dev/null) || fail "no screenshot: $said"
read -r w h <<<"$size"
border=$(( (w - 1280) / 2 ))
convert "$work/menu.png" -crop "1280x960+$border+$((h - 960 - border))" +repage "$work/client.png"
differ=$(compare -metric AE "$work/client.png" "$work/preview.png" /dev/null 2>&1 || true)
[ "$differ" = 0 ] || fail "the shown menu differs from preview's in $differ pixel(s) ($w x $h window)"
# EXIT ends the menu: the press is shot, of the screen without it.
[ -f "$work/menu-1.png" ] || fail "no shot after pressing exit: $said"
grep -qF "the menu ended" <<<"$said" || fail "EXIT did not end the menu: $said"
finish
