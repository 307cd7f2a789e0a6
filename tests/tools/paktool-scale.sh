#!/usr/bin/env bash
# paktool and scaled screens: check warns about a 2x picture of the wrong size, preview
# --scale draws what a player at that scale sees (the 2x forms where the disc has them).
set -euo pipefail
paktool=$1 root=$2
source "$(dirname "$0")/common.sh"
src="$work/src"
demo_source "$src"
echo x > "$work/install.exe"
# A 2x background of the right size (the demo's 400 x 300 drawn again at 800 x 600) and a 2x
# EXIT of the wrong one (the background's size).
python3 - "$root/demo" "$src/pictures" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import make_pictures as m
out = sys.argv[2]
open(out + '/back@2x.png', 'wb').write(m.background(800, 600))
open(out + '/exit_01@2x.png', 'wb').write(m.background(400, 300))
PY
report=$("$paktool" disc "$src" --exe "$work/install.exe" -o "$work/disc")
grep -qF "back@2x.png: the 2x form, for scaled screens" <<<"$report" || fail "no 2x background in: $report"
grep -qF "warning: exit_01@2x.png is 400 x 300, not twice exit_01.png (110 x 22)" <<<"$report" ||
  fail "no warning about the 2x EXIT in: $report"
for scale in "1:400 x 300" "2:800 x 600" "1.5:600 x 450" "125%:500 x 375"; do
  said=$("$paktool" preview "$work/disc" --state installed --scale "${scale%%:*}" -o "$work/p.png")
  grep -qF "${scale#*:}" <<<"$said" || fail "--scale ${scale%%:*}: $said"
  file "$work/p.png" | grep -qF "PNG image data, ${scale#*:}" || fail "--scale ${scale%%:*}: $(file "$work/p.png")"
done
for bad in 0 -2 x 9 "%"; do
  if "$paktool" preview "$work/disc" --state installed --scale "$bad" -o "$work/p.png" >/dev/null 2>&1; then
    fail "--scale $bad was taken"
  fi
done

# A see-through EXIT (round ends, a soft shadow): check says it is blended.
python3 - "$root/demo" "$src/pictures/exit_01.png" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import make_pictures as m
open(sys.argv[2], 'wb').write(m.round_button(1))
PY
report=$("$paktool" disc "$src" --exe "$work/install.exe" -o "$work/disc" --force)
grep -qF "exit_01.png: PNG 110 x 22 (install.pak), see-through: blended over the background under its place" <<<"$report" ||
  fail "check did not say EXIT is see-through: $report"
grep -qE 'gameinst_01\.png: PNG 110 x 22 \(install\.pak\)$' <<<"$report" ||
  fail "an opaque picture was called see-through: $report"
finish
