#!/usr/bin/env bash
# paktool in other people's folders: one row per case, each in a scratch folder of its own. For
# every row the tree outside the command's target (names, kinds, sizes, contents) is the same
# before and after, the exit code and the message are the ones decided, and the row's own
# check of the target holds.
#   paktool-safety.sh PAKTOOL ROOT BIN
set -uo pipefail
paktool=$(readlink -f "$1") root=$(readlink -f "$2") bin=$(readlink -f "$3")
work=$(mktemp -d)
# paktool's temporary folder, where a row plants what another user could.
export TMPDIR="$work/tmp"
mkdir "$TMPDIR"
mounts=()
cleanup() {
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
passed=0 failed=0 skipped=0

# The tree below a folder, leaving out the paths named (the target): what must not change.
snapshot() { # folder [left-out paths, separated by blanks]
  local prune=() p
  for p in $2; do prune+=(-path "./$p" -prune -o); done
  (cd "$1" && find . "${prune[@]}" -printf '%p %y %s %l\n' | sort &&
    find . "${prune[@]}" -type f -print0 | sort -z | xargs -0 -r sha1sum)
}

# A publisher's sources like the demo's: SOURCE/install.ini, pictures/, files/.
source "$(dirname "$0")/demo-source.sh"
sources() { # folder
  demo_source "$1"
  echo "DirectX" > "$1/files/directX/readme.txt"
}

# One row: SETUP (shell, run in the scratch folder), the paktool arguments, the exit code, a
# text the output must hold, the target (left out of the comparison), and an after-check.
row() { # name setup "args" code text target after
  local name=$1 setup=$2 args=$3 code=$4 text=$5 target=$6 after=$7
  local s="$work/$name"
  mkdir -p "$s"
  (cd "$s" && eval "$setup") || { echo "FAILED $name: its set-up"; failed=$((failed + 1)); return; }
  local before; before=$(snapshot "$s" "$target")
  local said status
  said=$(cd "$s" && eval "\"$paktool\" $args" 2>&1); status=$?
  local why=""
  [ "$status" = "$code" ] || why="exit $status, expected $code"
  [ -z "$text" ] || grep -qF -- "$text" <<<"$said" || why="$why; no \"$text\""
  [ "$(snapshot "$s" "$target")" = "$before" ] || why="$why; the tree outside $target changed"
  if [ -z "$why" ] && [ -n "$after" ]; then (cd "$s" && eval "$after") || why="after-check: $after"; fi
  if [ -z "$why" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED $name: ${why#; }"
    echo "$said" | head -8 | sed 's/^/    /'
  fi
}

# Expanded inside each row's eval, so that a blank in the clone's path stays in one argument.
exe='--exe "$bin/install.exe"'
disc_of() { # source folder -> a disc folder made by paktool
  "$paktool" disc "$1" -o "$2" --exe "$bin/install.exe" >/dev/null
}

# 1. --force replaces only a disc paktool made, and never crosses into another file system.
row force-project 'sources mygame; mkdir -p myproject/.git myproject/src; echo x > myproject/src/main.c' \
  "disc mygame -o myproject $exe --force" 1 "was not made by paktool disc" "" ""
row force-added 'sources mygame; disc_of mygame out; echo iso > out/game.iso' \
  "disc mygame -o out $exe --force" 1 "did not make there: game.iso" "" ""
row force-cwd 'sources mygame' \
  "disc mygame -o \"\$PWD\" $exe --force" 1 "" "" ""
if mountpoint -q / && [ "$(id -u)" = 0 ]; then
  row force-mount 'sources mygame; disc_of mygame out
                   mount -t tmpfs -o size=1m tmpfs out/directX && echo keep > out/directX/theirs.txt' \
    "disc mygame -o out $exe --force" 1 "another file system is mounted there" "" \
    '[ "$(cat out/directX/theirs.txt)" = keep ]'
  mounts+=("$work/force-mount/out/directX")
  row out-mount 'sources mygame; mkdir mnt; mount -t tmpfs -o size=1m tmpfs mnt' \
    "disc mygame -o mnt $exe" 1 "mnt is a mount point" "" '[ -z "$(ls -A mnt)" ]'
  mounts+=("$work/out-mount/mnt")
else
  echo "not run: force-mount, out-mount (they mount a file system: root only)"
  skipped=2
fi
row force-own 'sources mygame; disc_of mygame out; sed -i "s/^Title=.*/Title=Second/" mygame/install.ini' \
  "disc mygame -o out $exe --force" 0 "out is ready" out \
  '! compgen -G ".out.*" >/dev/null'

# 2. Links: their content under their own names, nothing written outside; loops refused.
row link-file 'sources mygame; mkdir -p assets; echo guide > assets/guide.txt
               ln -s ../../assets/guide.txt mygame/files/guide.txt' \
  "disc mygame -o out $exe" 0 "is ready" out \
  '[ "$(cat out/guide.txt)" = guide ] && [ ! -L out/guide.txt ]'
row link-folder 'sources mygame; mkdir -p shared/directX; echo dx > shared/directX/dxsetup.exe
                 rm -r mygame/files/directX; ln -s ../../shared/directX mygame/files/directX' \
  "disc mygame -o out $exe" 0 "is ready" out \
  '[ "$(cat out/directX/dxsetup.exe)" = dx ] && [ ! -L out/directX ]'
row link-loop 'sources mygame; ln -s .. mygame/files/loop' \
  "disc mygame -o out $exe" 1 "mygame/files/loop is a link" "" ""
row link-picture 'sources mygame; mkdir art; mv mygame/pictures/back.png art/; ln -s ../../art/back.png mygame/pictures/back.png' \
  "pack out.pak mygame/pictures" 0 "" out.pak \
  '"$paktool" list out.pak | grep -q "^back.png " && ! "$paktool" list out.pak | grep -qF ".."'
row link-picture-said 'sources mygame; mkdir art; mv mygame/pictures/back.png art/; ln -s ../../art/back.png mygame/pictures/back.png' \
  "disc mygame -o out $exe" 0 "warning: pictures/back.png is a link: packed as the content of ../../art/back.png" out ""

# 3. Joliet names kept whole up to 103 characters; longer ones refused with the name.
long69="$(printf 'Chapter 01 - Opening%.0s' 1 2 3)Vol."  # 69 characters with "A.dat"
row joliet-whole "sources mygame; disc_of mygame disc; echo a > \"disc/${long69}A.dat\"; echo b > \"disc/${long69}B.dat\"" \
  "iso disc -o game.iso" 0 "game.iso:" game.iso \
  "python3 \"$root/tests/tools/joliet-names.py\" game.iso > names.txt &&
   grep -qxF \"${long69}A.dat\" names.txt && grep -qxF \"${long69}B.dat\" names.txt"
long104=$(printf 'x%.0s' $(seq 100)).dat
row joliet-too-long "sources mygame; disc_of mygame disc; echo a > disc/$long104" \
  "iso disc -o game.iso" 1 "$long104: 104 characters" "" '[ ! -e game.iso ] && [ ! -e game.iso.part ]'
row joliet-too-long-check "sources mygame; disc_of mygame disc; echo a > disc/$long104" \
  "check disc" 1 "$long104: 104 characters" "" ""

# 4. No link is followed out of a disc into its image.
row iso-loop 'sources mygame; disc_of mygame disc; ln -s .. disc/loop' \
  "iso disc -o game.iso" 1 "disc/loop is a link" "" '[ ! -e game.iso ]'

# 4b. check and verify never follow a link out of the disc, name every link, and go on past a
# name the file system refuses; a FIFO is named, never waited on.
listed() { # disc path-on-disc file-whose-sum -> a line of the disc's list
  printf '%s *%s\n' "$(sha256sum < "$3" | cut -c1-64)" "$2" >> "$1/install.sha256"
}
row verify-link-out 'sources mygame; disc_of mygame disc; ln -s / disc/root; listed disc root/etc/hostname /etc/hostname' \
  "verify disc" 1 "root/etc/hostname: a link, which a disc holds none of: not followed" "" ""
row check-link-out 'sources mygame; disc_of mygame disc; ln -s / disc/root; listed disc root/etc/hostname /etc/hostname' \
  "check disc" 1 "root/etc/hostname: a link, which a disc holds none of: not followed" "" ""
row check-every-link 'sources mygame; disc_of mygame disc; ln -s /etc disc/aaa; ln -s /etc disc/zzz' \
  "check disc" 1 "disc/zzz is a link" "" 'grep -q "disc/aaa is a link" <<<"$("$paktool" check disc)"'
row verify-long-name "sources mygame; disc_of mygame disc; listed disc $(printf 'n%.0s' $(seq 300)).dat /etc/hostname" \
  "verify disc" 1 "File name too long" "" 'grep -q "problem(s), 0 file(s) not listed" <<<"$("$paktool" verify disc)"'
row verify-loop 'sources mygame; disc_of mygame disc; ln -s loop disc/loop; listed disc loop/x /etc/hostname' \
  "verify disc" 1 "loop/x: a link" "" 'grep -q "disc/loop is a link" <<<"$("$paktool" verify disc)"'
row check-fifo 'sources mygame; disc_of mygame disc; mkfifo disc/data.bin' \
  "check disc" 1 "data.bin is neither a file nor a folder (a FIFO)" "" ""
row verify-fifo 'sources mygame; disc_of mygame disc; rm disc/setup.exe; mkfifo disc/setup.exe' \
  "verify disc" 1 "setup.exe: unreadable" "" ""
row verify-list-link 'sources mygame; disc_of mygame disc; mv disc/install.sha256 list; ln -s ../list disc/install.sha256' \
  "verify disc" 1 "install.sha256 is a link" "" ""
# check of an image unpacks into a fresh folder of its own: folders planted at the names the
# next process ids would have, each with autorun.inf linked to a file of the victim's, are
# never written into.
row check-image-planted 'sources mygame; disc_of mygame disc; "$paktool" iso disc -o game.iso >/dev/null
                         echo mine > victim.txt; last=$(cat /proc/sys/kernel/ns_last_pid)
                         for p in $(seq $((last + 1)) $((last + 400))); do mkdir "$TMPDIR/paktool-check-$p"; ln -s "$PWD/victim.txt" "$TMPDIR/paktool-check-$p/autorun.inf"; done' \
  "check game.iso" 0 "0 error(s)" "" '[ "$(cat victim.txt)" = mine ]'

# 5. check reads what the relaunched menu reads; a game's own archive never fails a disc.
row check-loose 'sources mygame; mkdir disc; cp mygame/pictures/* disc/; iconv -t CP932 mygame/install.ini > disc/install.ini
                 for f in install.exe setup.exe uninst.exe; do echo x > disc/$f; done' \
  "check disc" 1 "started directly inside the folder it would read it from the loose file" "" ""
# data.pak: a header whose directory runs past the end, damaged to any reader of it.
row check-game-pak 'sources mygame; disc_of mygame disc
                    python3 -c "import struct,sys; sys.stdout.buffer.write(struct.pack(\"<IIII\",1,5,1000,5000)+bytes(50))" > disc/data.pak' \
  "check disc" 0 "0 error(s)" "" ""
# A game's archive of 2 GiB or more (sparse here): passed over by the menu, and check says so.
row check-game-pak-2g 'sources mygame; disc_of mygame disc; truncate -s 2G disc/data.pak' \
  "check disc" 0 "data.pak is 2 GiB or more: a menu started directly inside the folder passes over it" disc/data.pak ""

# 6. Names Windows cannot hold: refused by check, disc and iso, each with the name.
for bad in "Data.bin|data.bin" "a:b?.txt" "new
line.txt" "trailing." "CON" "nul.txt" "COM1"; do
  tag=$(printf '%s' "$bad" | tr -c 'A-Za-z0-9' '_')
  setup="sources mygame; disc_of mygame disc; IFS='|'; for n in \$(printf '%s' \"$bad\"); do echo x > \"mygame/files/\$n\"; echo x > \"disc/\$n\"; done"
  first=${bad%%|*}; first=${first%%
*}
  row "names-disc-$tag" "$setup" "disc mygame -o out $exe" 1 "$first" "" '[ ! -e out ]'
  row "names-check-$tag" "$setup" "check disc" 1 "$first" "" ""
  row "names-iso-$tag" "$setup" "iso disc -o game.iso" 1 "$first" "" '[ ! -e game.iso ]'
done

# 7. An interrupted run: its leftovers are put back or removed by the next run, which says so.
row leftover-old-said 'sources mygame; disc_of mygame out; mv out .out.old-999999-0' \
  "disc mygame -o out $exe --force" 0 "put back out" "out .out.old-999999-0" '[ ! -e .out.old-999999-0 ]'
row leftover-staging 'sources mygame; mkdir .out.paktool-999999-0; echo half > .out.paktool-999999-0/install.pak
                      echo paktool > .out.paktool-999999-0/.paktool-staging' \
  "disc mygame -o out $exe" 0 "removed .out.paktool-999999-0" "out .out.paktool-999999-0" '[ ! -e .out.paktool-999999-0 ] && [ -d out ]'
# What only looks like a leftover stays, whole: a staging name without paktool's mark in it, a
# "process id" that is no number, an earlier disc whose mark names what lies outside it.
row leftover-unmarked 'sources mygame; mkdir .out.paktool-999999-0; echo mine > .out.paktool-999999-0/notes.txt' \
  "disc mygame -o out $exe" 0 "left alone .out.paktool-999999-0" out '[ -d out ]'
row leftover-lookalike 'sources mygame; mkdir .out.paktool-notes-1; echo mine > .out.paktool-notes-1/notes.txt' \
  "disc mygame -o out $exe" 0 "is ready" out '[ -d out ]'
row leftover-old-foreign 'sources mygame; disc_of mygame out; cp -r out .out.old-999999-0; echo keep > victim.txt
                          echo ../victim.txt >> .out.old-999999-0/.paktool-disc' \
  "disc mygame -o out $exe --force" 0 "left alone .out.old-999999-0" out ""

# 7c. The mark is input: a mark naming what lies outside the disc makes --force remove nothing.
row mark-sibling 'sources mygame; disc_of mygame out; echo keep > sibling.txt; echo ../sibling.txt >> out/.paktool-disc' \
  "disc mygame -o out $exe --force" 1 "not a mark of paktool: it names ../sibling.txt" "" ""
row mark-absolute 'sources mygame; disc_of mygame out; echo keep > abs.txt; echo "$PWD/abs.txt" >> out/.paktool-disc' \
  "disc mygame -o out $exe --force" 1 "not a mark of paktool" "" ""

# 8. Output folders: a trailing separator is fine; ".", ".." and a mount point refused at once.
row out-slash 'sources mygame; mkdir -p out' "disc mygame -o out/new/ $exe" 0 "is ready" out/new '[ -f out/new/install.pak ]'
row out-dot 'sources mygame' "disc mygame -o . $exe" 2 "names no new folder" "" ""
row out-dotdot 'sources mygame; mkdir sub' "disc mygame -o sub/.. $exe" 2 "names no new folder" "" ""
row out-root 'sources mygame' "disc mygame -o / $exe" 2 "names no new folder" "" ""

# 9. install.ini saved as Notepad's "Unicode" (UTF-16 with its byte-order mark).
row utf16-ini 'sources mygame; { printf "\xff\xfe"; iconv -f UTF-8 -t UTF-16LE "$root/demo/install.ini"; } > mygame/install.ini.16
               mv mygame/install.ini.16 mygame/install.ini' \
  "disc mygame -o out $exe" 0 "is ready" out \
  '"$paktool" extract out/install.pak x >/dev/null && iconv -f UTF-8 -t CP932 "$root/demo/install.ini" | cmp -s - x/install.ini'

# 10. extract never overwrites unless asked.
row extract-keeps 'sources mygame; disc_of mygame disc; mkdir x; echo "; my comments" > x/install.ini' \
  "extract disc/install.pak x" 1 "x/install.ini" "" '[ "$(cat x/install.ini)" = "; my comments" ] && [ ! -e x/back.png ]'
row extract-force 'sources mygame; disc_of mygame disc; mkdir x; echo "; my comments" > x/install.ini' \
  "extract disc/install.pak x --force" 0 "" x '[ "$(cat x/install.ini)" != "; my comments" ]'

# 10b. Two entries of one name: the first, which the menu reads, is written; the second is not
# written over it.
row extract-repeated 'python3 -c "
import struct, sys
names, data = [b\"a.txt\", b\"A.TXT\"], [b\"first\", b\"second\"]
directory = 8 + sum(16 + len(n) for n in names)
out, at = struct.pack(\"<II\", 0, 2), directory
for n, d in zip(names, data):
    out += struct.pack(\"<I\", len(n)) + n + struct.pack(\"<III\", at, 0, len(d)); at += len(d)
sys.stdout.buffer.write(out + b\"\".join(data))" > two.pak' \
  "extract two.pak x" 1 "A.TXT repeats an earlier entry" x '[ "$(cat x/a.txt)" = first ] && [ ! -e x/A.TXT ]'

# 10c. An image is never written into the folder it images.
row iso-inside 'sources mygame; disc_of mygame disc' \
  "iso disc -o disc/game.iso" 1 "lies inside disc" "" '[ ! -e disc/game.iso ] && [ ! -e disc/game.iso.part ]'

# 11. An archive whose version-2 header is cut short, then walked by check: its verdict, no crash.
row cut-header 'sources mygame; disc_of mygame disc
                python3 -c "import struct,sys; sys.stdout.buffer.write(struct.pack(\"<IIII\",2,17,634,192)+bytes(180))" > disc/install.pak' \
  "check disc" 1 "install.pak holds nothing the menu reads" "" ""

# Every command: an option it does not know stops it before any work, with exit code 2.
for command in "pack out.pak mygame/pictures" "list disc/install.pak" "extract disc/install.pak x" \
               "check disc" "preview disc --state installed -o menu.png" "disc mygame -o out $exe" \
               "iso disc -o game.iso"; do
  row "unknown-option-${command%% *}" 'sources mygame; disc_of mygame disc' "$command --bogus" 2 \
    "does not know --bogus" "" '[ ! -e out.pak ] && [ ! -e x ] && [ ! -e menu.png ] && [ ! -e out ] && [ ! -e game.iso ]'
done
row version '' "--version" 0 "paktool " "" ""

# 7b. Ctrl+C while the disc is being staged: the staging goes, the earlier disc stays as it was.
s="$work/interrupt"
mkdir -p "$s" && cd "$s" && sources mygame && disc_of mygame out && cp out/install.pak old.pak
mkdir -p mygame/files/many && (cd mygame/files/many && for i in $(seq 20000); do echo "$i" > "f$i"; done)
sed -i "s/^Title=.*/Title=Second/" mygame/install.ini
"$paktool" disc mygame -o out --exe "$bin/install.exe" --force >interrupt.log 2>&1 &
pid=$!
for _ in $(seq 3000); do compgen -G "$s/.out.paktool-*" >/dev/null && break; sleep 0.01; done
kill -INT "$pid"
wait "$pid"; status=$?
why=""
[ "$status" -ne 0 ] || why="it ended with 0 (finished before the signal?)"
grep -qF "interrupted" interrupt.log || why="$why; no \"interrupted\" in: $(tail -2 interrupt.log)"
! compgen -G "$s/.out.*" >/dev/null || why="$why; left: $(ls -a "$s" | grep '^\.out' | tr '\n' ' ')"
cmp -s out/install.pak old.pak || why="$why; the earlier disc changed"
if [ -z "$why" ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED interrupt: ${why#; }"; fi
cd "$work"

echo "$passed passed, $failed failed, $skipped not run"
[ "$failed" -eq 0 ] || exit 1
# A row not run is no pass: CTest shows the whole script as skipped (its SKIP_RETURN_CODE).
[ "$skipped" -eq 0 ] || exit 77
