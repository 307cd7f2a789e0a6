# Shared by the paktool test scripts (sourced after $paktool is set): a work folder removed at
# the end, and the checks that count failures.
source "$(dirname "${BASH_SOURCE[0]}")/demo-source.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
# Runs paktool expecting failure with a message that holds the text.
refused() { # text args...
  local text=$1; shift
  local said
  if said=$("$paktool" "$@" 2>&1); then fail "paktool $* succeeded"; return; fi
  grep -qF -- "$text" <<<"$said" || fail "paktool $*: no \"$text\" in: $said"
}
# The output holds every text.
says() { # output texts...
  local output=$1; shift
  for text in "$@"; do grep -qF -- "$text" <<<"$output" || fail "no \"$text\" in: $output"; done
}
# Nothing but the listed names in the folder (no staging folder left behind).
only() { # folder names...
  local folder=$1; shift
  local left; left=$(cd "$folder" && ls -A | sort | tr '\n' ' ')
  local want; want=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
  [ "$left" = "$want" ] || fail "$folder holds [$left], expected [$want]"
}
# The closing line, and the exit status that tells CTest.
finish() {
  [ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
  echo "all cases passed"
}
