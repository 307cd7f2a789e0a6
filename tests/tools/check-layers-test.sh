#!/usr/bin/env bash
# scripts/check-layers on small trees: a sound one passes; each fault it exists for is found
# and named (an upward include, a Windows header in core/, a file circle, a member of a class
# defined beside its own pair).
set -euo pipefail
check=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
failures=0

tree() { # name: a minimal sound tree
  local t="$work/$1"
  mkdir -p "$t/src/core" "$t/src/base" "$t/src/ui" "$t/src/launcher" "$t/tools/paktool"
  printf '#pragma once\nclass Core {};\n' >"$t/src/core/Core.h"
  printf '#include "Core.h"\n' >"$t/src/core/Core.cpp"
  printf '#pragma once\n#include "core/Core.h"\nclass OCThing {\n    void Do();\n};\n' >"$t/src/base/OCThing.h"
  printf '#include "OCThing.h"\nvoid OCThing::Do() {}\n' >"$t/src/base/OCThing.cpp"
  printf '#pragma once\n#include "base/OCThing.h"\n' >"$t/src/ui/Button.h"
  printf '#include "ui/Button.h"\n' >"$t/src/launcher/Menu.cpp"
  printf '#include "core/Core.h"\n' >"$t/tools/paktool/main.cpp"
  echo "$t"
}

expect() { # name, expected exit, expected line (or ""), tree
  local name=$1 code=$2 line=$3 t=$4 out status=0
  out=$("$check" "$t" 2>&1) || status=$?
  if [ "$status" != "$code" ] || { [ -n "$line" ] && ! grep -qF -- "$line" <<<"$out"; }; then
    echo "FAIL $name: exit $status (wanted $code), wanted a line with: $line"; echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

t=$(tree sound); expect "a sound tree passes" 0 "0 fault(s)" "$t"

t=$(tree upward); printf '#include "ui/Button.h"\n' >>"$t/src/base/OCThing.cpp"
expect "an upward include" 1 "src/base/OCThing.cpp:3: base/ may not include ui/" "$t"

t=$(tree paktool); printf '#include "ui/Button.h"\n' >>"$t/tools/paktool/main.cpp"
expect "paktool reaching the program's window code" 1 "paktool/ may not include ui/" "$t"

t=$(tree windows); printf '#include <windows.h>\n' >>"$t/src/core/Core.cpp"
expect "a Windows header in core" 1 "core/ includes a Windows header" "$t"

t=$(tree circle)
printf '#pragma once\nclass Other {};\n' >"$t/src/base/Other.h"
printf '#include "Other.h"\n#include "OCThing.h"\n' >"$t/src/base/Other.cpp"
printf '#include "Other.h"\n' >>"$t/src/base/OCThing.cpp"
expect "a file circle" 1 "file circle: src/base/" "$t"

t=$(tree member); printf '#include "OCThing.h"\nint OCThing::Helper() { return 0; }\n' >"$t/src/base/Helper.cpp"
expect "a member beside its pair" 1 "src/base/Helper.cpp:2: a member of OCThing outside src/base/OCThing.h/.cpp" "$t"

[ $failures -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "all cases passed"
