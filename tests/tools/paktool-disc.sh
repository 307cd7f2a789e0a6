#!/usr/bin/env bash
# paktool disc and paktool iso as a publisher uses them: the README's steps on the demo's
# sources (the disc is left in OUT/disc for the menu test that starts it), the image read back
# by xorriso through its Joliet names, and what must not happen on the way: a half disc, a
# replaced disc without --force, sources inside the disc, settings the menu cannot read.
set -euo pipefail
paktool=$1 root=$2 bin=$3 out=$4
source "$(dirname "$0")/common.sh"

# A publisher's sources: the demo's install.ini (UTF-8) and pictures, and the files shipped as
# they are. This machine's Wine runs the 64-bit build, so that install.exe goes on the disc.
src="$work/mygame"
demo_source "$src" programs
cp "$bin/recorder.exe" "$src/files/game.exe"
echo "DirectX のセットアップ" > "$src/files/directX/説明書き.txt"
echo "a long name" > "$src/files/directX/Read me before installing DirectX.txt"
# Files that end inside, at and before a piece of the copy's 1 MiB: each is hashed as it passes;
# the first past two of the 32 MiB windows a big file is written through to the disk in.
head -c $((65 * 1048576 + 5)) /dev/urandom > "$src/files/addon/data.bin"
head -c $((2 * 1048576)) /dev/urandom > "$src/files/addon/exact.bin"
: > "$src/files/addon/empty.dat"

# The README's steps.
rm -rf "$out" && mkdir -p "$out"
"$paktool" disc "$src" -o "$out/disc" --exe "$bin/install.exe" >"$work/disc.log" ||
  { cat "$work/disc.log"; fail "paktool disc on the demo's sources"; }
# The stand-ins are unsigned programs (the collection's add-on and runtime among them): check
# warns for each, and for nothing else.
grep -q '^0 error(s), 8 warning(s)$' "$work/disc.log" || fail "the check's verdict: $(tail -1 "$work/disc.log")"
[ "$(grep -c '^warning: .* is unsigned: Windows names no publisher' "$work/disc.log")" = 8 ] ||
  fail "not eight unsigned programs: $(grep '^warning' "$work/disc.log")"
# The check takes the sums taken while copying; --reread reads the written disc back.
says "$(cat "$work/disc.log")" "install.sha256: every listed file matches the sum taken as it was written"
"$paktool" disc "$src" -o "$work/reread" --exe "$bin/install.exe" --reread >"$work/reread.log" ||
  fail "paktool disc --reread: $(tail -3 "$work/reread.log")"
says "$(cat "$work/reread.log")" "install.sha256: every listed file matches its sum"
cmp -s "$out/disc/install.sha256" "$work/reread/install.sha256" || fail "--reread wrote another list"
"$paktool" iso "$out/disc" -o "$out/game.iso" >"$work/iso.log" || fail "paktool iso"
# The image checked as Windows will read it, and a damaged one refused.
"$paktool" check "$out/game.iso" >"$work/check-iso.log" || fail "check of the image: $(tail -3 "$work/check-iso.log")"
says "$(cat "$work/check-iso.log")" "read through its Joliet names" "0 error(s), 8 warning(s)"
head -c 20000 "$out/game.iso" > "$work/cut.iso"
refused "is no disc image libisofs can read" check "$work/cut.iso"
grep -qF 'volume label "デモクエスト"' "$work/iso.log" || fail "label: $(cat "$work/iso.log")"

only "$out/disc" .paktool-disc .xdg-volume-info DSETUP.dll addon autorun.inf directX dsetup32.dll game.exe install.exe install.pak install.sha256 manual.txt redist setup.exe uninst.exe
# The list of sums: what sha256sum -c reads, every file but the list and the mark.
(cd "$out/disc" && sha256sum -c --quiet --strict install.sha256) || fail "sha256sum -c refused the list"
[ "$(wc -l < "$out/disc/install.sha256")" = "$(cd "$out/disc" && find . -type f ! -name install.sha256 ! -name .paktool-disc | wc -l)" ] ||
  fail "the list does not name every file: $(cat "$out/disc/install.sha256")"
"$paktool" verify "$out/disc" > "$work/verify.log" || fail "verify of a sound disc: $(cat "$work/verify.log")"
# A damaged copy: a changed byte, a missing file, a file the list lacks, then a damaged list.
cp -r "$out/disc" "$work/damaged"
printf 'X' | dd of="$work/damaged/manual.txt" bs=1 seek=0 conv=notrunc 2>/dev/null
rm "$work/damaged/game.exe"
echo extra > "$work/damaged/extra.txt"
status=0
said=$("$paktool" verify "$work/damaged" 2>&1) || status=$?
[ "$status" = 1 ] || fail "verify of a damaged disc ended with $status, not 1"
says "$said" "error: manual.txt: damaged" "error: game.exe: missing" "warning: extra.txt: not in the list" \
  "2 problem(s), 1 file(s) not listed"
# On a terminal: its progress, in per cent and MiB, naming the file being read.
shown=$(python3 -c '
import os, pty, sys
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1], "verify", sys.argv[2]])
out = b""
while True:
    try:
        chunk = os.read(fd, 4096)
    except OSError:
        break
    if not chunk:
        break
    out += chunk
os.waitpid(pid, 0)
sys.stdout.write(out.decode("utf-8", "replace"))' "$paktool" "$out/disc")
says "$shown" "0 problem(s)"
lines=$(tr '\r' '\n' <<<"$shown")
grep -qE "^ *[0-9]+ %  [0-9]+ of [1-9][0-9]* MiB  (install|setup)\.exe" <<<"$lines" ||
  fail "verify's progress names no file: $shown"
grep -qE "^100 %  ([0-9]+) of \1 MiB" <<<"$lines" || fail "verify's progress never reached 100 %: $shown"
# A file that cannot be read (a FIFO in its place) is unreadable, and verify goes on.
cp -r "$out/disc" "$work/fifo" && rm "$work/fifo/setup.exe" && mkfifo "$work/fifo/setup.exe"
status=0
said=$("$paktool" verify "$work/fifo" 2>&1) || status=$?
[ "$status" = 1 ] || fail "verify of an unreadable file ended with $status, not 1"
says "$said" "error: setup.exe: unreadable" "problem(s), 0 file(s) not listed"
refused "error: install.sha256: manual.txt: damaged" check "$work/damaged"
printf 'not a list\n' >> "$work/damaged/install.sha256"
refused "install.sha256 is damaged (line" verify "$work/damaged"
cmp -s "$bin/install.exe" "$out/disc/install.exe" || fail "install.exe differs"
# Linux desktops' name for the disc: the title in UTF-8, listed with its sum, read by check.
printf '[Volume Info]\nName=デモクエスト\n' | cmp -s - "$out/disc/.xdg-volume-info" ||
  fail ".xdg-volume-info: $(cat "$out/disc/.xdg-volume-info")"
grep -q ' \*\?\.xdg-volume-info$' "$out/disc/install.sha256" || fail ".xdg-volume-info is not in the list of sums"
says "$(cat "$work/disc.log")" ".xdg-volume-info: Linux desktops show the disc as デモクエスト"
cp -r "$out/disc" "$work/renamed" && printf '[Volume Info]\nName=Other\n' > "$work/renamed/.xdg-volume-info"
says "$("$paktool" check "$work/renamed" 2>&1 || true)" "warning: .xdg-volume-info does not name the product's Title"
printf '[autorun]\r\nopen=install.exe\r\nicon=install.exe,0\r\nlabel=デモクエスト\r\naction=デモクエスト\r\n' | iconv -t CP932 |
  cmp -s - "$out/disc/autorun.inf" || fail "autorun.inf: $(od -c "$out/disc/autorun.inf" | head -3)"
"$paktool" extract "$out/disc/install.pak" "$work/pak" >/dev/null
iconv -f UTF-8 -t CP932 "$root/demo/install.ini" | cmp -s - "$work/pak/install.ini" ||
  fail "install.ini in the archive is not the code page 932 form of the source"
for p in "$root"/demo/pictures/*; do
  cmp -s "$p" "$work/pak/$(basename "$p")" || fail "picture $(basename "$p") differs"
done

# The image as Windows reads it: Joliet names (Rock Ridge off), every file byte for byte.
xorriso -osirrox on -rockridge off -joliet on -indev "$out/game.iso" -extract / "$work/joliet" \
  >"$work/xorriso.log" 2>&1 || { cat "$work/xorriso.log"; fail "xorriso could not read the image"; }
diff -r -x .paktool-disc "$out/disc" "$work/joliet" || fail "the image's Joliet tree differs from the disc folder"
python3 - "$out/game.iso" <<'EOF' || fail "the Joliet volume label is not the title"
import sys
image = open(sys.argv[1], 'rb').read()
for sector in range(16, 32):
    d = image[sector * 2048:(sector + 1) * 2048]
    if d[1:6] == b'CD001' and d[0] == 2:
        sys.exit(0 if d[40:72].decode('utf-16-be').rstrip() == 'デモクエスト' else 1)
sys.exit(1)
EOF

# Settings: a byte-order mark is dropped; a character code page 932 lacks is named with its
# line and key, and nothing is written.
mk() { # name: a source folder like the demo's with the settings given on stdin
  rm -rf "$work/$1" && mkdir -p "$work/$1" && cp -r "$src/pictures" "$src/files" "$work/$1/"
  cat >"$work/$1/install.ini"
}
{ printf '\xEF\xBB\xBF'; cat "$root/demo/install.ini"; } | mk bom
"$paktool" disc "$work/bom" -o "$work/bom-disc" --exe "$bin/install.exe" >/dev/null || fail "disc from a BOM install.ini"
"$paktool" extract "$work/bom-disc/install.pak" "$work/bom-pak" >/dev/null
cmp -s "$work/pak/install.ini" "$work/bom-pak/install.ini" || fail "the byte-order mark reached the archive"
sed 's/^Title=.*/Title=Café Quest/' "$root/demo/install.ini" | mk cafe
refused "line 5 (key Title): code page 932, the menu's encoding, cannot hold é (U+00E9)" \
  disc "$work/cafe" -o "$work/out/cafe-disc" --exe "$bin/install.exe"
refused "belong in the language packs (SOURCE/lang/<tag>.txt" \
  disc "$work/cafe" -o "$work/out/cafe-disc" --exe "$bin/install.exe"
[ ! -e "$work/out" ] || only "$work/out"
# Characters that other converters turn into look-alikes (¥ into a backslash, which would
# change the registry key) are refused as Windows' own code page 932 refuses them.
for c in '¥:U+00A5' '‾:U+203E' '〜:U+301C' '−:U+2212' '‖:U+2016' '—:U+2014' '¢:U+00A2' '£:U+00A3' '¬:U+00AC'; do
  sed "s/^Brand=.*/Brand=OC${c%%:*}Demo/" "$root/demo/install.ini" | mk lookalike
  refused "cannot hold ${c%%:*} (${c#*:})" disc "$work/lookalike" -o "$work/out/lookalike" --exe "$bin/install.exe"
done
[ ! -e "$work/out" ] || only "$work/out"
# install= and uninstall= keep the escapes the menu has always read; check says what it runs.
sed '0,/^install=/s/^install=.*/install=setup.exe\\tfast/' "$root/demo/install.ini" | mk escape
"$paktool" disc "$work/escape" -o "$work/escape-disc" --exe "$bin/install.exe" >"$work/escape.log" ||
  fail "a disc with an escape in install="
says "$(cat "$work/escape.log")" 'warning: the setting install=setup.exe\tfast holds \n or \t, which the menu reads as a line break or a tab: it runs "setup.exe"'
# Already code page 932: stored as it is.
iconv -f UTF-8 -t CP932 "$root/demo/install.ini" | mk sjis
"$paktool" disc "$work/sjis" -o "$work/sjis-disc" --exe "$bin/install.exe" >/dev/null || fail "disc from a CP932 install.ini"
"$paktool" extract "$work/sjis-disc/install.pak" "$work/sjis-pak" >/dev/null
cmp -s "$work/pak/install.ini" "$work/sjis-pak/install.ini" || fail "a CP932 install.ini was changed"

# An existing disc: kept without --force, replaced with it; a disc whose check fails is never
# put in place, and the one there stays whole.
sed 's/^Title=.*/Title=First Disc/' "$root/demo/install.ini" | mk first
"$paktool" disc "$work/first" -o "$work/place/disc" --exe "$bin/install.exe" >/dev/null || fail "a first disc"
cp "$work/place/disc/install.pak" "$work/first.pak"
cmp -s "$work/first.pak" "$out/disc/install.pak" && fail "the first disc is not another disc"
refused "exists: --force replaces" disc "$src" -o "$work/place/disc" --exe "$bin/install.exe"
cmp -s "$work/place/disc/install.pak" "$work/first.pak" || fail "the existing disc was touched without --force"
mk broken <"$root/demo/install.ini" && rm "$work/broken/files/setup.exe"
refused "the check found errors" disc "$work/broken" -o "$work/place/disc" --exe "$bin/install.exe" --force
cmp -s "$work/place/disc/install.pak" "$work/first.pak" || fail "a failed disc replaced the existing one"
only "$work/place" disc
"$paktool" disc "$src" -o "$work/place/disc" --exe "$bin/install.exe" --force >/dev/null || fail "--force"
cmp -s "$work/place/disc/install.pak" "$out/disc/install.pak" || fail "--force did not replace the disc"
only "$work/place" disc
# The disc may not swallow what it is made from, nor lie inside what is copied onto it.
refused "was not made by paktool disc" disc "$src" -o "$work" --exe "$bin/install.exe" --force
refused "which is copied onto it" disc "$src" -o "$src/files/disc" --exe "$bin/install.exe"
[ -f "$src/install.ini" ] && [ -f "$src/files/setup.exe" ] || fail "the sources were touched"
# Files paktool makes itself are not taken from the publisher's folder.
mk clash <"$root/demo/install.ini" && echo x > "$work/clash/files/autorun.inf"
refused "paktool disc makes this file itself" disc "$work/clash" -o "$work/clash-disc" --exe "$bin/install.exe"
[ ! -e "$work/clash-disc" ] || fail "a refused disc was left behind"

# Without --exe: the shipping 32-bit program that the build made beside paktool's folder.
"$paktool" disc "$src" -o "$work/default-exe" >"$work/default-exe.log" 2>&1 ||
  fail "disc without --exe: $(tail -3 "$work/default-exe.log")"
cmp -s "$root/build/i686/bin/install.exe" "$work/default-exe/install.exe" ||
  fail "disc without --exe did not ship build/i686/bin/install.exe"

# Labels: a title longer than Joliet's 16 characters gives way to the name; --label is checked.
sed 's/^Title=.*/Title=デモクエスト はじまりの島の長い物語/' "$root/demo/install.ini" | mk longtitle
"$paktool" disc "$work/longtitle" -o "$work/long-disc" --exe "$bin/install.exe" >/dev/null || fail "disc with a long title"
"$paktool" iso "$work/long-disc" -o "$work/long.iso" | grep -qF 'volume label "OCDEMOQUEST"' || fail "the name as label"
refused "at most 16 characters" iso "$out/disc" -o "$work/x.iso" --label "A label far too long for Joliet"
[ ! -e "$work/x.iso" ] && [ ! -e "$work/x.iso.part" ] || fail "a refused image was left behind"

# The same sources give the same disc, whatever the files' times and the order they were made
# in: made again on tmpfs, which lists a folder newest first where ext4 lists by a hash.
again=$(mktemp -d /dev/shm/paktool-again.XXXXXX)
trap 'rm -rf "$work" "$again"' EXIT
ln -s "$again" "$work/again"
cp -r "$src" "$work/again/src"
rm -r "$work/again/src/files" "$work/again/src/pictures"
for part in files pictures; do
  mkdir "$work/again/src/$part"
  (cd "$src/$part" && find . -mindepth 1 -type d | sort -r) | while read -r d; do mkdir -p "$work/again/src/$part/$d"; done
  (cd "$src/$part" && find . -type f | sort -r) | while read -r f; do cp "$src/$part/$f" "$work/again/src/$part/$f"; done
done
find "$work/again/src" -exec touch -h -d '2001-02-03 04:05:06' {} +
"$paktool" disc "$work/again/src" -o "$work/again/disc" --exe "$bin/install.exe" >/dev/null || fail "the second disc"
for f in install.pak autorun.inf install.sha256 .paktool-disc; do
  cmp -s "$out/disc/$f" "$work/again/disc/$f" || fail "$f differs between two discs of the same sources"
done
# The same folder gives the same image: its one time the newest file's, not the clock's; under
# SOURCE_DATE_EPOCH that time, whatever the files' times and the time zone.
pvd_time() { dd if="$1" bs=1 skip=$((32768 + 813)) count=14 2>/dev/null; }
cp -r "$out/disc" "$work/dated"
find "$work/dated" -exec touch -h -d '2001-02-03 04:05:06 UTC' {} +
touch -d '2011-12-13 14:15:16 UTC' "$work/dated/manual.txt"
"$paktool" iso "$work/dated" -o "$work/dated-1.iso" >/dev/null || fail "iso of the dated disc"
[ "$(pvd_time "$work/dated-1.iso")" = 20111213141516 ] || fail "the image's time is $(pvd_time "$work/dated-1.iso"), not the newest file's"
TZ=Asia/Tokyo "$paktool" iso "$work/dated" -o "$work/dated-2.iso" >/dev/null || fail "iso again"
cmp -s "$work/dated-1.iso" "$work/dated-2.iso" || fail "two images of an unchanged folder differ"
SOURCE_DATE_EPOCH=1700000000 "$paktool" iso "$work/dated" -o "$work/epoch-1.iso" >/dev/null || fail "iso under SOURCE_DATE_EPOCH"
find "$work/dated" -exec touch -h {} +
SOURCE_DATE_EPOCH=1700000000 TZ=America/New_York "$paktool" iso "$work/dated" -o "$work/epoch-2.iso" >/dev/null || fail "iso under SOURCE_DATE_EPOCH again"
[ "$(pvd_time "$work/epoch-1.iso")" = 20231114221320 ] || fail "the image's time is $(pvd_time "$work/epoch-1.iso"), not SOURCE_DATE_EPOCH's"
cmp -s "$work/epoch-1.iso" "$work/epoch-2.iso" || fail "two images under one SOURCE_DATE_EPOCH differ"
SOURCE_DATE_EPOCH=yesterday refused "SOURCE_DATE_EPOCH is yesterday" iso "$work/dated" -o "$work/bad.iso"

if [ $failures -ne 0 ]; then echo "$failures failed"; exit 1; fi
echo "paktool disc and iso: all passed"
