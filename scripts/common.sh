# Sourced by the set-up and test scripts: the per-machine cache, machine-wide locks,
# downloads that land whole or not at all, and the phase clock of the test command's log.

oc_cache=${OC_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/installmenu}
# apt, dpkg, locale generation and the emulator's registration are the machine's, not the
# cache's: one lock for every clone and every cache folder.
oc_machine_lock=/run/lock/installmenu-machine.lock

# Runs a command while holding the machine lock (on descriptor 8).
with_machine_lock() {
  local status=0
  exec 8>"$oc_machine_lock"
  flock 8
  "$@" || status=$?
  flock -u 8
  exec 8>&-
  return $status
}

# Debian version order (1.2+deb12u10 after 1.2+deb12u9), newest first, one a line.
sort_debian_versions() {
  python3 -c '
import sys, functools, subprocess
versions = sorted(set(l.strip() for l in sys.stdin if l.strip()))
def cmp(a, b):
    if a == b: return 0
    return -1 if subprocess.call(["dpkg", "--compare-versions", a, "lt", b]) == 0 else 1
print("\n".join(sorted(versions, key=functools.cmp_to_key(cmp), reverse=True)))'
}

# The deb-src entry that apt-get source needs, beside Debian's own list.
ensure_deb_src() {
  [ -f /etc/apt/sources.list.d/debian-src.sources ] && return 1
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
    > /etc/apt/sources.list.d/debian-src.sources.tmp
  mv /etc/apt/sources.list.d/debian-src.sources.tmp /etc/apt/sources.list.d/debian-src.sources
  return 0
}

# The phase clock: phase NAME starts a phase (ending the one before) with a time-stamped
# line; phase_table prints every phase's seconds.
oc_phases=()
oc_phase_started=""
oc_phase_name=""
phase_end() {
  [ -n "$oc_phase_name" ] || return 0
  oc_phases+=("$oc_phase_name $(( $(date +%s) - oc_phase_started ))")
  oc_phase_name=""
}
phase() {
  phase_end
  oc_phase_name=$1
  oc_phase_started=$(date +%s)
  printf '[%s] == %s\n' "$(date +%H:%M:%S)" "$1"
}
phase_table() {
  phase_end
  local total=0 line
  printf '\n%-28s %8s\n' phase seconds
  for line in "${oc_phases[@]}"; do
    printf '%-28s %8s\n' "${line% *}" "${line##* }"
    total=$((total + ${line##* }))
  done
  printf '%-28s %8s\n' total "$total"
}
