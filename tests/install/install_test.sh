#!/usr/bin/env bash
# veltrano installed as Linux software, checked as a user would meet it.
#   install_test.sh prefix BUILD
#     cmake --install into a temporary prefix made read-only: every program
#     has a manual page and prints the project's version; the installed
#     veltrano-render, run from another folder without VELTRANO_DATA_DIR,
#     draws the build tree's picture, also once the prefix has moved; its
#     logs go to the state folder (or, when that cannot be made, one line
#     says so) and no file appears under the prefix; veltrano --list-scenes
#     works; man renders every page without warnings, each dated by the
#     build's date, with examples, the other programs under SEE ALSO and
#     none of the option parser's notes, and the show's lists the keys; the
#     desktop entry validates and its icons are there.
#   install_test.sh package BUILD
#     cpack -G DEB: the package's name and version (the project's), contents,
#     dependencies and lintian's verdict, and veltrano-render run from an
#     unpacked copy.
set -euo pipefail
mode=$1
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

time_ms=62500
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
mkdir "$work/elsewhere"
"$build/run/veltrano-render" --time $time_ms --out "$work/reference.png" 2>"$work/reference.log" ||
  { cat "$work/reference.log"; fail "the build tree's veltrano-render"; }

# Runs an installed program from another folder, without VELTRANO_DATA_DIR.
# A root user writes through file permissions, so the install is then
# mounted read-only for the run as well.
run_installed() {
  local prefix=$1 state=$2
  shift 2
  local command=(env -u VELTRANO_DATA_DIR XDG_STATE_HOME="$state" "$@")
  if [ "$(id -u)" -eq 0 ]; then
    command=(unshare --mount -- sh -c 'mount --bind -o ro "$0" "$0" && exec "$@"' "$prefix" "${command[@]}")
  fi
  (cd "$work/elsewhere" && "${command[@]}")
}

# Renders the reference frame with PREFIX's veltrano-render and compares it.
expect_reference_frame() {
  local prefix=$1 state=$2 out=$3
  run_installed "$prefix" "$state" "$prefix/bin/veltrano-render" --time $time_ms --out "$out" 2>"$out.log" ||
    { cat "$out.log"; fail "$prefix/bin/veltrano-render"; }
  cmp -s "$work/reference.png" "$out" || fail "$out differs from the build tree's frame at $time_ms ms"
}

# Every page: dated by the build's date, with examples and the other
# programs under SEE ALSO, and no option-parser notes (TEXT, INT:[0..63],
# Excludes: ...) in its text; the renderer's three forms on three lines.
check_manual_pages() {
  local folder=$1 epoch month programs
  epoch=$(sed -n 's/^set(CPACK_VELTRANO_SOURCE_DATE_EPOCH "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
  month=$(LC_ALL=C TZ=UTC date -d "@$epoch" '+%B %Y')
  programs=$(cd "$folder" && ls | sed 's/\.1\.gz$//')
  for page in "$folder"/*.1.gz; do
    local name text
    name=$(basename "$page" .1.gz)
    zcat "$page" | grep -q "^\.TH .* \"$month\" " || fail "$name's page is not dated $month (the build's date, $epoch)"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page")
    grep -q '^EXAMPLES$' <<<"$text" || fail "$name's page has no examples"
    grep -A3 '^EXAMPLES$' <<<"$text" | grep -q "^ *$name " || fail "$name's page's first example does not run $name"
    for other in $programs; do
      [ "$other" = "$name" ] || grep -A1 '^SEE ALSO$' <<<"$text" | grep -q "$other(1)" ||
        fail "$name's page does not name $other under SEE ALSO"
    done
    ! grep -nE '\b(TEXT|INT|UINT|FLOAT)\b|Excludes:|Needs:|REQUIRED|:[[{]' <<<"$text" ||
      fail "$name's page shows the option parser's notes (above)"
  done
  [ "$(LC_ALL=C.UTF-8 man -l "$folder/veltrano-render.1.gz" | sed -n '/^SYNOPSIS$/,/^DESCRIPTION$/p' |
       grep -c '^ *veltrano-render --')" -eq 3 ] || fail "the renderer's synopsis is not its three forms, a line each"
}

snapshot() { (cd "$1" && find . -printf '%p %y %s %T@\n' | sort); }

install_prefix() {
  local prefix=$work/prefix
  cmake --install "$build" --prefix "$prefix" >/dev/null
  for program in "$prefix"/bin/*; do
    name=$(basename "$program")
    [ -f "$prefix/share/man/man1/$name.1.gz" ] || fail "$name has no manual page"
    [ "$("$program" --version)" = "$name $version" ] || fail "$name --version does not print $version"
  done
  for file in shaders.cfg GFX/GFX.DAT music.mp3; do
    [ -f "$prefix/share/veltrano/$file" ] || fail "share/veltrano/$file is not installed"
  done
  chmod -R a-w "$prefix"
  local before
  before=$(snapshot "$prefix")

  expect_reference_frame "$prefix" "$work/state" "$work/installed.png"
  for log in shaders.log log.txt; do
    [ -s "$work/state/veltrano/$log" ] || fail "$log is not in the state folder"
  done
  echo "installed: the same frame; logs in the state folder"

  # Moved elsewhere, and with a state folder that cannot be made: the same
  # picture, and one line about the logs.
  mv "$prefix" "$work/moved"
  prefix=$work/moved
  touch "$work/a-file"
  expect_reference_frame "$prefix" "$work/a-file/state" "$work/moved.png"
  grep -q "^veltrano-render: logs are not kept: cannot make $work/a-file/state/veltrano" "$work/moved.png.log" ||
    { cat "$work/moved.png.log"; fail "no line saying the logs are not kept"; }
  [ "$(grep -c "logs are not kept" "$work/moved.png.log")" -eq 1 ] || fail "more than one line about the logs"
  echo "moved: the same frame; one line: $(grep "logs are not kept" "$work/moved.png.log")"

  run_installed "$prefix" "$work/state" "$prefix/bin/veltrano" --list-scenes >"$work/scenes.txt"
  "$build/run/veltrano" --list-scenes | cmp -s - "$work/scenes.txt" || fail "the installed veltrano --list-scenes"
  [ "$(snapshot "$prefix")" = "$before" ] || fail "files under the prefix changed"
  echo "no file appeared under the prefix"

  for page in "$prefix"/share/man/man1/*.1.gz; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >/dev/null 2>"$work/man.log"
    [ ! -s "$work/man.log" ] || { cat "$work/man.log"; fail "man warns about $(basename "$page")"; }
  done
  zcat "$prefix/share/man/man1/veltrano.1.gz" | grep -q '^\.SH KEYS' || fail "the show's page lists no keys"
  check_manual_pages "$prefix/share/man/man1"
  echo "manual pages: $(cd "$prefix/share/man/man1" && echo *)"

  desktop-file-validate "$prefix/share/applications/veltrano.desktop" || fail "the desktop entry does not validate"
  for size in 48 256; do
    [ -f "$prefix/share/icons/hicolor/${size}x$size/apps/veltrano.png" ] || fail "no ${size}x$size icon"
  done
  echo "desktop entry valid, icons there"
}

check_package() {
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" ||
    { cat "$work/cpack.log"; fail "cpack"; }
  local deb
  deb=$work/package/veltrano_${version}_$(dpkg --print-architecture).deb
  [ -f "$deb" ] || fail "no $(basename "$deb") (made: $(cd "$work/package" && echo *.deb))"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

  dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents.txt"
  for path in usr/bin/veltrano usr/bin/veltrano-render usr/bin/veltrano-capture usr/bin/bwl \
              usr/share/veltrano/shaders.cfg usr/share/veltrano/GFX/GFX.DAT usr/share/veltrano/music.mp3 \
              usr/share/applications/veltrano.desktop usr/share/icons/hicolor/256x256/apps/veltrano.png \
              usr/share/man/man1/veltrano.1.gz usr/share/man/man1/veltrano-render.1.gz \
              usr/share/man/man1/veltrano-capture.1.gz usr/share/man/man1/bwl.1.gz \
              usr/share/doc/veltrano/copyright usr/share/doc/veltrano/README.md; do
    grep -qx "./$path" "$work/contents.txt" || fail "the package lacks /$path"
  done
  grep -v '^\./usr/' "$work/contents.txt" | grep -qv '^\./$' && fail "the package installs outside /usr"
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  for library in libsdl2-2.0 libsdl2-mixer libepoxy0 libegl1 libgl1-mesa-dri libavcodec libavformat libswscale; do
    grep -q "$library" <<<"$depends" || fail "Depends names no $library: $depends"
  done
  echo "package $(basename "$deb"): contents and Depends as expected"

  lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian"; }
  echo "lintian: no errors or warnings"
  cat "$work/lintian.log"

  dpkg-deb -x "$deb" "$work/unpacked"
  expect_reference_frame "$work/unpacked/usr" "$work/state" "$work/unpacked.png"
  echo "unpacked: the same frame"
}

case "$mode" in
  prefix) install_prefix ;;
  package) check_package ;;
  *) fail "unknown mode $mode" ;;
esac
