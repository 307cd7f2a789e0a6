#!/usr/bin/env bash
# The import check on lists that hold each fault it exists to catch: an import missing from the
# reviewed list fails and is named; the full list passes; a program it cannot read fails.
#   check-imports-test.sh CHECK EXE ALLOWED
set -uo pipefail
check=$1 exe=$2 allowed=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

out=$(bash "$check" "$exe" "$allowed" 2>&1) || fail "the reviewed list itself: $out"
# Against an empty list every import is unexpected: that is what the program imports.
actual=$(bash "$check" "$exe" /dev/null 2>&1 | grep '!') || true
[ "$(printf '%s\n' "$actual" | grep -c .)" -gt 10 ] || fail "the program's imports were not read: $actual"
# Three of them taken off the reviewed list in turn: each fails the check, by name.
for name in $(printf '%s\n' "$actual" | awk 'NR == 1 || NR == 10 || NR == 20'); do
  grep -vxF "$name" "$allowed" > "$work/list.txt"
  if out=$(bash "$check" "$exe" "$work/list.txt" 2>&1); then
    fail "$name left off the list passed"
  else
    grep -qxF "$name" <<<"$out" || fail "$name left off: not named in: $out"
  fi
done
out=$(bash "$check" "$exe" /dev/null 2>&1) && fail "an empty list passed"
printf 'MZ' > "$work/not-a-program.exe"
bash "$check" "$work/not-a-program.exe" "$allowed" >/dev/null 2>&1 && fail "a file with no imports passed"

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all cases passed"
