#!/usr/bin/env bash
# Lists the imports of the shipping i686 install.exe and compares them with the reviewed
# list of functions known to exist on Windows 98 and NT 4. A new import fails until someone
# has judged it and added it to the list.
set -euo pipefail
exe=$1 allowed=$2
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
actual=$($objdump -p "$exe" | awk '
  /DLL Name:/ { dll = toupper($3); next }
  /^\t[0-9a-f]+\t? +[0-9]+ +[A-Za-z_]/ && dll != "" { print dll "!" $3 }
' | sort -u)
[ -n "$actual" ] || { echo "no imports read from $exe"; exit 1; }
expected=$( (grep -v '^#' "$allowed" || true) | sed '/^\s*$/d' | sort -u)
unexpected=$(comm -23 <(echo "$actual") <(echo "$expected"))
count=$(echo "$actual" | wc -l)
if [ -n "$unexpected" ]; then
  echo "imports not on the reviewed list ($allowed):"
  echo "$unexpected"
  exit 1
fi
echo "all $count imports of $(basename "$exe") are on the reviewed list"
