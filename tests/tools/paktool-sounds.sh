#!/usr/bin/env bash
# paktool and the menu's sounds: disc packs SOURCE/sounds and a language's own, check lists each
# with its format and length, and both refuse what the menu would not play. The WAVs come from
# Python's wave module, a writer of its own.
set -euo pipefail
paktool=$1 root=$2
source "$(dirname "$0")/common.sh"

wav() { # file channels bytes-per-sample rate seconds
  python3 - "$@" <<'PY'
import sys, wave
path, channels, width, rate, seconds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
with wave.open(path, "wb") as w:
    w.setnchannels(channels); w.setsampwidth(width); w.setframerate(rate)
    w.writeframes(bytes((i * 7) % 256 for i in range(int(rate * seconds) * channels * width)))
PY
}

src="$work/src"
demo_source "$src"
mkdir -p "$src/sounds" "$src/lang/de/sounds"
sed -i '/^CheckDisc=/d; /^\[Button1\]/,$d' "$src/install.ini"
echo x > "$work/install.exe"
printf 'Title=Demo\n' > "$src/lang/de.txt"
wav "$src/sounds/hover.wav" 1 2 22050 0.2
wav "$src/sounds/click.wav" 2 2 44100 0.1
wav "$src/lang/de/sounds/click.wav" 2 1 11025 0.5

report=$("$paktool" disc "$src" --files "$src/files" --exe "$work/install.exe" -o "$work/disc" 2>&1) ||
  fail "a disc with sounds was refused: $report"
says "$report" "sound sounds\\hover.wav: 16-bit mono 22050 Hz, 0.20 s" \
  "sound sounds\\click.wav: 16-bit stereo 44100 Hz, 0.10 s" \
  "sound lang\\de\\sounds\\click.wav: 8-bit stereo 11025 Hz, 0.50 s"
listing=$("$paktool" list "$work/disc/install.pak")
says "$listing" "sounds\\hover.wav" "sounds\\click.wav" "lang\\de\\sounds\\click.wav"

# What the menu would not play stops the disc, saying why.
cases=(
  "1 3 22050 0.2|24-bit: 8- or 16-bit only"
  "1 2 96000 0.1|96000 Hz: 8000 to 48000 Hz only"
  "1 1 8000 3.5|longer than 3 seconds"
  "2 2 48000 2.9|larger than 1 MiB"  # made larger below
)
for c in "${cases[@]}"; do
  read -r channels width rate seconds <<<"${c%%|*}"
  wav "$src/sounds/hover.wav" "$channels" "$width" "$rate" "$seconds"
  [[ $c == *MiB ]] && truncate -s 1100000 "$src/sounds/hover.wav"  # bytes behind the RIFF
  refused "${c#*|}" disc "$src" --files "$src/files" --exe "$work/install.exe" -o "$work/bad"
done
wav "$src/sounds/hover.wav" 1 2 22050 0.2
echo "not a sound" > "$src/sounds/theme.mp3"
refused "the sounds folder holds hover.wav and click.wav only" \
  disc "$src" --files "$src/files" --exe "$work/install.exe" -o "$work/bad"
rm "$src/sounds/theme.mp3"
[ -e "$work/bad" ] && fail "a refused disc was put in place"

# A damaged sound that reached an archive anyway (packed by hand), and an unreadable switch:
# check says both.
head -c 60 "$src/sounds/click.wav" > "$work/cut.wav"
mkdir -p "$work/pak/sounds"
cp "$work/cut.wav" "$work/pak/sounds/click.wav"
cp "$src"/pictures/*.png "$work/pak/"
{ cat "$src/install.ini"; printf 'Sounds=maybe\n'; } | sed 's/^\[install\]$/[install]/' |
  iconv -f UTF-8 -t CP932 > "$work/pak/install.ini"
mkdir -p "$work/handmade"
"$paktool" pack "$work/handmade/install.pak" "$work/pak" >/dev/null
cp -r "$src"/files/* "$work/handmade/"
report=$("$paktool" check "$work/handmade" 2>&1) && fail "check passed a damaged sound"
says "$report" "sound sounds\\click.wav is no sound the menu plays (its RIFF size says" \
  "install.ini Sounds=maybe: not 1, yes, true or on"
finish
