#!/usr/bin/env bash
# The publisher's tools against the system's own at the speed of the disk: paktool disc
# against cp -a of the same files, paktool iso against xorriso -as mkisofs of the same folder.
# Each command is timed until its data is on the disk (sync before and after), sources in the
# page cache; the median of three runs, taken in turn. Then a big game (one file over 4 GiB and
# 20,000 small ones), the mean of two runs, its image checked back. One line per figure, "name: A B ratio".
#   bench/media.sh PAKTOOL INSTALL.EXE WORK [small|big|all]
set -euo pipefail
paktool=$1 exe=$2 work=$3 which=${4:-all}
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(dirname "$exe")
source "$root/tests/tools/demo-source.sh"
mkdir -p "$work"

timed() { # command... -> seconds on stdout, its output in $work/last.log
  sync
  local start; start=$(date +%s.%N)
  "$@" >"$work/last.log" 2>&1 || { cat "$work/last.log" >&2; echo "failed: $*" >&2; exit 1; }
  sync
  echo "$(date +%s.%N) - $start" | bc
}
median() { printf '%s\n' "$@" | sort -g | sed -n "$(( ($# + 1) / 2 ))p"; }
mean() { echo "($1 + $2) / 2" | bc -l; }
ratio() { # name a b what
  printf '%s: %.2f %.2f %.2f (s, %s)\n' "$1" "$2" "$3" "$(echo "$2 / $3" | bc -l)" "$4"
}

# Random bytes: a file system that saw repeated blocks could share them.
fill() { # folder count bytes-in-all
  python3 - "$@" <<'PY'
import os, random, sys
folder, count, total = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
r = random.Random(1)
sizes = [r.randint(1, 1000) for _ in range(count)]
scale = total / sum(sizes)
for i, s in enumerate(sizes):
    d = os.path.join(folder, "%03d" % (i // 500))
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "%05d.bin" % i), "wb") as f:
        f.write(os.urandom(max(1, int(s * scale))))
PY
}

run() { # name source what
  local name=$1 src=$2 what=$3 cps=() discs=() isos=() xorrisos=()
  local n=${runs:-3}
  cat "$src"/files/*/* >/dev/null 2>&1 || true
  # In turn, first the one then the other: whichever runs second finds the memory the first
  # freed, and the first pays for taking it back from the cache.
  for i in $(seq "$n"); do
    rm -rf "$work/cp" "$work/disc" "$work/ours.iso" "$work/theirs.iso"
    if [ $((i % 2)) = 1 ]; then
      cps+=("$(timed cp -a "$src/files" "$work/cp")"); rm -rf "$work/cp"
      discs+=("$(timed "$paktool" disc "$src" -o "$work/disc" --exe "$exe")")
    else
      discs+=("$(timed "$paktool" disc "$src" -o "$work/disc" --exe "$exe")")
      cps+=("$(timed cp -a "$src/files" "$work/cp")"); rm -rf "$work/cp"
    fi
    for which_first in ours theirs; do
      [ $((i % 2)) = 1 ] && [ "$which_first" = theirs ] && continue
      [ $((i % 2)) = 0 ] && [ "$which_first" = ours ] && continue
      if [ "$which_first" = ours ]; then
        isos+=("$(timed "$paktool" iso "$work/disc" -o "$work/ours.iso")"); rm -f "$work/ours.iso"
      fi
      xorrisos+=("$(timed xorriso -as mkisofs -quiet -iso-level 3 -J -joliet-long -R -o "$work/theirs.iso" "$work/disc")")
      rm -f "$work/theirs.iso"
      if [ "$which_first" = theirs ]; then
        isos+=("$(timed "$paktool" iso "$work/disc" -o "$work/ours.iso")"); rm -f "$work/ours.iso"
      fi
    done
  done
  local med=median
  [ "$n" = 2 ] && med=mean
  ratio "disc$name" "$($med "${discs[@]}")" "$($med "${cps[@]}")" "paktool disc against cp -a, $what"
  ratio "iso$name" "$($med "${isos[@]}")" "$($med "${xorrisos[@]}")" "paktool iso against xorriso -as mkisofs, $what"
}

# Memory this virtual machine has never used costs the first process that touches it (the
# host hands it over then): whichever command wrote first would pay for the other. Touched
# once here, all of the free memory but 2 GiB.
python3 - <<'PY'
import mmap
free = int(open("/proc/meminfo").read().split("MemAvailable:")[1].split()[0]) * 1024
size = max(0, free - (2 << 30))
if size:
    m = mmap.mmap(-1, size)
    for i in range(0, size, 4096):
        m[i] = 1
PY

if [ "$which" != big ]; then
  src="$work/small-src"
  rm -rf "$src" && demo_source "$src"
  fill "$src/files/data" 10000 $((1 << 30))
  run "" "$src" "1 GiB in 10,000 files"
  rm -rf "$src"
fi

if [ "$which" != small ]; then
  src="$work/big-src"
  rm -rf "$src" && demo_source "$src"
  fill "$src/files/data" 20000 $((200 << 20))
  head -c $(((4 << 30) + (300 << 20))) /dev/urandom > "$src/files/game.dat"
  runs=2 run "-big" "$src" "one file of 4.3 GiB and 20,000 small ones, the mean of two"
  # The image read back through its Joliet names, as Windows reads it, against the list.
  "$paktool" iso "$work/disc" -o "$work/big.iso" >/dev/null
  if "$paktool" check "$work/big.iso" > "$work/check.log" 2>&1 &&
    grep -q "install.sha256: every listed file matches its sum" "$work/check.log"; then
    echo "big image: check read the 4.3 GiB file back whole, every sum matches"
  else
    echo "big image: check FAILED: $(tail -3 "$work/check.log")"
  fi
  rm -rf "$src" "$work/disc" "$work/big.iso"
fi
