#!/usr/bin/env bash
# regenerate.sh against stand-in programs in a build folder of their own:
#  1. a renderer that fails at one time stops the run there, with a failing
#     status and the renderer's message, before any later frame;
#  2. with every frame rendered, it goes through the whole list and ends
#     with status 0 (so case 1 fails for the render, not the stand-ins).
#   regenerate_test.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/err" 2>/dev/null; exit 1; }

# A build folder that regenerate.sh can build in: two empty targets, and
# stand-ins for the programs it runs.
mkdir -p "$work/stubs" "$work/build/run"
cat >"$work/stubs/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(stand_ins NONE)
add_custom_target(veltrano-render)
add_custom_target(golden-sheet)
CMAKE
cmake -S "$work/stubs" -B "$work/build" -G Ninja >/dev/null || fail "cannot configure the stand-ins"
cat >"$work/build/run/veltrano-render" <<'RENDER'
#!/bin/sh
# veltrano-render --time MS --out FILE: notes the time; fails at $FAIL_AT.
echo "$2" >>"$RENDERED"
[ "$2" = "${FAIL_AT:-}" ] && { echo "veltrano-render: cannot open a GL window" >&2; exit 1; }
: >"$4"
RENDER
cat >"$work/build/run/golden-sheet" <<'SHEET'
#!/bin/sh
echo "same"
SHEET
chmod +x "$work/build/run/veltrano-render" "$work/build/run/golden-sheet"
export RENDERED=$work/rendered
times=$(grep -v '^#' "$here/frames.txt" | awk 'NF { print $1 }')
third=$(echo "$times" | sed -n 3p)

FAIL_AT=$third "$here/regenerate.sh" --build "$work/build" >"$work/out" 2>"$work/err"
status=$?
[ $status -ne 0 ] || fail "a failed render at $third ms ended with status 0"
grep -q "failed at $third ms" "$work/err" || fail "the failed time is not named"
grep -q "cannot open a GL window" "$work/err" || fail "the renderer's message is not shown"
[ "$(tail -n 1 "$RENDERED")" = "$third" ] || fail "frames were rendered after the failure: $(tr '\n' ' ' <"$RENDERED")"
grep -q "changed; staged" "$work/out" && fail "the run reported its frames as staged"
echo "a failed render at $third ms: status $status, $(head -n 1 "$work/err")"

rm -f "$RENDERED"
"$here/regenerate.sh" --build "$work/build" >"$work/out" 2>"$work/err" || fail "status $? with every frame rendered"
[ "$(wc -l <"$RENDERED")" -eq "$(echo "$times" | wc -l)" ] || fail "not every listed time was rendered"
grep -q "^0 frame(s) changed" "$work/out" || fail "no summary line: $(tail -n 1 "$work/out")"
echo "ok"
