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

# apt-get, waiting out a lock that another apt holds (unattended upgrades at a machine's first
# boot hold it for minutes): up to ten minutes, said once. Its output on stdout.
apt_get() {
  local out status waited=0
  while :; do
    status=0
    out=$(DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=60 "$@" 2>&1) || status=$?
    if [ $status -ne 0 ] && [ $waited -lt 600 ] &&
       grep -qE 'Could not get lock|Unable to acquire|Unable to lock' <<<"$out"; then
      [ $waited -eq 0 ] && printf '[apt] another process holds apt'"'"'s lock; waiting for it (up to 10 minutes)\n' >&2
      sleep 10; waited=$((waited + 10))
      continue
    fi
    printf '%s\n' "$out"
    return $status
  done
}

# The deb-src entries that apt-get source needs, beside Debian's own: in deb822 form where the
# machine lists its sources so (debian.sources), else as sources.list lines. Returns 1 when they
# were there already. Nothing is written unless there is something to write.
ensure_deb_src() {
  local d822=/etc/apt/sources.list.d/debian.sources d822src=/etc/apt/sources.list.d/debian-src.sources
  local list=/etc/apt/sources.list listsrc=/etc/apt/sources.list.d/installmenu-src.list
  if [ -s "$d822" ]; then
    [ -s "$d822src" ] && return 1
    sed 's/^Types: deb$/Types: deb-src/' "$d822" > "$d822src.tmp"
    grep -q '^Types: deb-src' "$d822src.tmp" || { rm -f "$d822src.tmp"; echo "[setup] $d822 names no deb line" >&2; return 2; }
    mv "$d822src.tmp" "$d822src"
    return 0
  fi
  # An empty deb822 file left by an earlier version of this script.
  [ -e "$d822src" ] && [ ! -s "$d822src" ] && rm -f "$d822src"
  if grep -qsE '^deb-src ' "$list" "$listsrc" /etc/apt/sources.list.d/*.list; then return 1; fi
  grep -sE '^deb ' "$list" /etc/apt/sources.list.d/*.list | sed 's/^[^:]*://; s/^deb /deb-src /' | sort -u > "$listsrc.tmp"
  [ -s "$listsrc.tmp" ] || { rm -f "$listsrc.tmp"; echo "[setup] no Debian sources found in $list or $d822" >&2; return 2; }
  mv "$listsrc.tmp" "$listsrc"
  return 0
}

# The test command and the set-up change the machine (packages, a kernel setting, binfmt_misc,
# a mounted file system for one test): root only, said at once.
require_root() {
  [ "$(id -u)" = 0 ] && return 0
  echo "$(basename "$0"): run as root: it installs Debian packages, raises vm.mmap_min_addr, registers the 32-bit emulator with binfmt_misc and mounts a small file system for a test" >&2
  exit 1
}

# The folder for temporary work: $TMPDIR, else /tmp.
oc_tmp=${TMPDIR:-/tmp}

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

# Debian's Wine does not look for its own fonts in its data folder, only in the prefix's:
# without Marlett the frames' glyphs are letters (the close button an "r"). Into PREFIX.
add_wine_fonts() {
  mkdir -p "$1/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/marlett.ttf "$1/drive_c/windows/Fonts/" ||
    { echo "Wine's Marlett font is missing (the package fonts-wine)" >&2; return 1; }
}
