#!/usr/bin/env bash
# Rewrites the golden-frame references after an intended change to a scene
# or an asset:
#
#   tests/golden/regenerate.sh [BUILD_DIR]      (BUILD_DIR defaults to build)
#
# Builds veltrano-render in BUILD_DIR, renders every time listed in
# tests/golden/frames.txt and writes tests/golden/reference/frame-<ms>.png.
# Look at every rewritten picture before committing it: a reference is only
# worth keeping when it shows what the scene is meant to show.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(realpath -m "${1:-$top/build}")

cmake --build "$build" --target veltrano-render -j 2
mkdir -p "$here/reference"
grep -v '^#' "$here/frames.txt" | while read -r time scene; do
  [ -n "$time" ] || continue
  "$build/run/veltrano-render" --time "$time" --out "$here/reference/frame-$time.png" </dev/null 2>/dev/null
  echo "$scene at $time ms: $here/reference/frame-$time.png"
done
