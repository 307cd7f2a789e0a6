#!/usr/bin/env bash
# The release as anyone makes it again. Two clones of this commit, in two folders: the first
# makes the release with the machine's compiler cache, the second with the cache off (so that
# no cached object can hide a difference), minutes later, under another locale and time zone.
# Their files must be the same bytes, and so must the 64-bit install.exe built beside them.
# Then the package goes into a new Debian 12 (debootstrap's root, from the machine's cache),
# and its paktool makes, images and checks a disc there.
set -euo pipefail
root=$1
paktool=true # common.sh's helpers are not used on a paktool here
source "$root/tests/tools/common.sh"
[ "$(id -u)" = 0 ] || { echo "the release's test needs root (debootstrap's root, chroot)"; exit 1; }

version=$(cat "$root/VERSION")
one="$work/one/installmenu" two="$work/a/second/folder/installmenu"
for clone in "$one" "$two"; do
  mkdir -p "$(dirname "$clone")"
  git clone -q "$root" "$clone"
done
# SOURCE_DATE_EPOCH unset for both: the programs' bytes may not depend on it (the linker would
# take its time stamp from it).
unset SOURCE_DATE_EPOCH
(cd "$one" && LC_ALL=C.UTF-8 TZ=UTC bash scripts/release) >"$work/one.log" 2>&1 ||
  { tail -30 "$work/one.log"; fail "scripts/release in the first clone"; finish; }
(cd "$two" && CCACHE_DISABLE=1 LC_ALL=ja_JP.UTF-8 TZ=Asia/Tokyo bash scripts/release) >"$work/two.log" 2>&1 ||
  { tail -30 "$work/two.log"; fail "scripts/release in the second clone"; finish; }

zip="installmenu-$version-windows.zip" deb="paktool_${version}_amd64.deb"
listed=$(cd "$one/dist" && ls -A | sort | tr '\n' ' ')
[ "$listed" = "$(printf '%s\n' SHA256SUMS "$zip" "$deb" | sort | tr '\n' ' ')" ] || fail "dist holds [$listed]"
for f in SHA256SUMS "$zip" "$deb"; do
  cmp -s "$one/dist/$f" "$two/dist/$f" || fail "$f differs between the two clones"
done
(cd "$one/dist" && sha256sum -c --quiet SHA256SUMS) || fail "SHA256SUMS does not match the files"
# Each program, where a difference would be named: both widths of install.exe, paktool.exe and
# paktool itself.
for build in "$one" "$two"; do
  (cd "$build" && { [ "$build" = "$two" ] && export CCACHE_DISABLE=1; true; } &&
    cmake --build build/x86_64 --target installmenu >/dev/null) || fail "the 64-bit install.exe in $build"
done
for program in i686/bin/install.exe x86_64/bin/install.exe x86_64/bin/paktool.exe native/bin/paktool; do
  cmp "$one/build/$program" "$two/build/$program" || fail "$program differs between the two builds"
  echo "$program: $(sha256sum < "$one/build/$program" | cut -c1-64) $(sha256sum < "$two/build/$program" | cut -c1-64)"
done
(cd "$one/dist" && ls -l --time-style=+ . | tail -n +2)
# The zip holds the shipping program and paktool.exe as built, the docs and the demo.
unzip -l "$one/dist/$zip" > "$work/zip.txt"
for f in install.exe paktool.exe README.md docs/publisher-guide.md demo/install.ini demo/pictures/back.png; do
  grep -qF "installmenu-$version-windows/$f" "$work/zip.txt" || fail "the zip lacks $f"
done
unzip -p "$one/dist/$zip" "installmenu-$version-windows/install.exe" | cmp -s - "$one/build/i686/bin/install.exe" ||
  fail "the zip's install.exe is not the shipping build"
strings -el "$one/build/i686/bin/install.exe" | grep -qx "release $version" || fail "install.exe names no release $version"
# lintian passed it inside scripts/release; its verdict is kept in the log.
grep -q '^\[release\] lintian' "$work/one.log" || fail "scripts/release ran no lintian"

# A new Debian 12: the package installs with apt, which brings what it depends on.
tarball="${OC_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/installmenu}/debian-root/bookworm-minbase.tar"
[ -s "$tarball" ] || bash "$root/scripts/setup" debian-root >&2
new="$work/debian"
mkdir -p "$new"
tar -C "$new" -xf "$tarball"
cp /etc/resolv.conf "$new/etc/resolv.conf"
mount -t proc proc "$new/proc"
trap 'umount "$new/proc" 2>/dev/null || true; rm -rf "$work"' EXIT
in_root() { chroot "$new" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 "$@"; }
cp "$one/dist/$deb" "$new/tmp/"
in_root apt-get update -qq >"$work/apt.log" 2>&1 || { tail -5 "$work/apt.log"; fail "apt-get update in the new root"; }
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/$deb" >>"$work/apt.log" 2>&1 ||
  { tail -20 "$work/apt.log"; fail "apt install ./$deb in a new Debian 12"; }
[ "$(in_root paktool --version)" = "paktool $version" ] || fail "the installed paktool says $(in_root paktool --version 2>&1)"
in_root man -w paktool >/dev/null 2>&1 || [ -s "$new/usr/share/man/man1/paktool.1.gz" ] || fail "no man page"
bin=/nowhere
demo_source "$new/tmp/mygame"
in_root paktool disc /tmp/mygame -o /tmp/disc >"$work/disc.log" 2>&1 ||
  { tail -5 "$work/disc.log"; fail "paktool disc in the new root"; }
cmp -s "$new/tmp/disc/install.exe" "$one/build/i686/bin/install.exe" || fail "the disc's install.exe is not the packaged one"
in_root paktool iso /tmp/disc -o /tmp/game.iso >"$work/iso.log" 2>&1 || fail "paktool iso in the new root: $(cat "$work/iso.log")"
in_root paktool check /tmp/game.iso >"$work/check.log" 2>&1 || fail "paktool check in the new root: $(tail -3 "$work/check.log")"
says "$(cat "$work/check.log")" "install.sha256: every listed file matches its sum"
finish
