#!/usr/bin/env bash
# The Debian package made twice gives the same bytes, checked within one
# build tree (two whole builds in clean clones take scripts/check-reproducible
# and about twenty minutes of two cores; this takes one or two):
#   1. the parts that are made at build time from more than the compiled code
#      (the manual pages, the icon and the frame it is drawn from, the
#      compressed changelog) are deleted and made again by the build's own
#      rules under a clock 400 days on, and come out the same;
#   2. cpack packs the tree twice, into two folders of different depth, at
#      two clock times 400 days apart, in different time zones and locales,
#      and both packages are the same bytes; packed with umask 002 instead
#      of 022, the package's members are the same bytes (only their modes in
#      the archive's own headers follow the umask, as CPack writes them);
#   3. no packaged file, nor a program as built, names the source or the
#      build folder, the one thing a compiler would write differently in
#      another folder.
# On a difference, diffoscope shows it.
#   reproducible_package.sh BUILD SOURCE
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# The clock 400 days on; files keep their real times (with stat faked too,
# gzip would date its output 400 days ahead and the build tree would take
# it for new until then).
later=(env NO_FAKE_STAT=1 faketime -f +400d)

# Shows how two files differ, then fails.
differ() {
  diffoscope --text - "$1" "$2" || true
  fail "$3"
}

# Up to date first (a commit since the build moves the build's date).
cmake --build "$build" --target installed_extras >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "the build"; }
mapfile -t parts < <(cd "$build" && ls packaging/man/*.1.gz packaging/icon-frame.png packaging/icons/*/veltrano.png \
                                           packaging/changelog.gz)
mkdir "$work/before"
for part in "${parts[@]}"; do
  mkdir -p "$work/before/$(dirname "$part")"
  cp "$build/$part" "$work/before/$part"
done
(cd "$build" && rm "${parts[@]}")
"${later[@]}" cmake --build "$build" --target installed_extras >"$work/remake.log" 2>&1 ||
  { cat "$work/remake.log"; fail "the package's parts could not be made again"; }
for part in "${parts[@]}"; do
  cmp -s "$work/before/$part" "$build/$part" || differ "$work/before/$part" "$build/$part" "$part differs when made again later"
done
echo "made again 400 days later, the same: ${parts[*]}"

pack() {
  local folder=$1
  shift
  mkdir -p "$folder"
  (cd "$folder" && "$@" cpack -G DEB --config "$build/CPackConfig.cmake" -B "$folder" >"$folder.log" 2>&1) ||
    { cat "$folder.log"; fail "cpack into $folder"; }
  ls "$folder"/veltrano_*.deb
}
# Both with the umask the README packs with: CPack gives the archive's own
# members the mode it leaves, and only those.
first=$(pack "$work/one" env -u SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8 sh -c 'umask 022 && exec "$@"' sh)
second=$(pack "$work/two/a/folder/deeper/down" env -u SOURCE_DATE_EPOCH TZ=Pacific/Kiritimati LC_ALL=C \
         sh -c 'umask 022 && exec "$@"' sh "${later[@]}")
sha256sum "$first" "$second"
cmp -s "$first" "$second" || differ "$first" "$second" "the two packages differ"
echo "packed twice, in two folders 400 days apart: the same bytes"
third=$(pack "$work/three" env -u SOURCE_DATE_EPOCH sh -c 'umask 002 && exec "$@"' sh)
for member in debian-binary control.tar.gz data.tar.gz; do
  ar p "$first" "$member" >"$work/first-$member"
  ar p "$third" "$member" >"$work/third-$member"
  cmp -s "$work/first-$member" "$work/third-$member" ||
    differ "$work/first-$member" "$work/third-$member" "the package's $member differs when packed with umask 002"
done
echo "packed with umask 002: the same members (folders in the package keep their modes)"

# The programs as built too: stripping would hide a folder in their symbols
# from the package, not from the build ID it keeps.
dpkg-deb -x "$first" "$work/unpacked"
programs=()
for program in "$work"/unpacked/usr/bin/*; do programs+=("$build/run/$(basename "$program")"); done
for folder in "$build" "$source"; do
  named=$(grep -rlF "$folder" "$work/unpacked" "${programs[@]}" || true)
  [ -z "$named" ] || fail "these name $folder: ${named//$work\/unpacked/}"
done
echo "no packaged file, nor a program as built, names the source or the build folder"
