#!/usr/bin/env bash
# Stages new golden-frame references after an intended change to a scene or
# an asset, and copies over only the ones named:
#
#   tests/golden/regenerate.sh [--build BUILD_DIR] [MS ...]
#
# Builds veltrano-render and golden-sheet in BUILD_DIR (default: build),
# renders every time listed in tests/golden/frames.txt into
# BUILD_DIR/golden-staging/frame-<ms>.png and judges each against its
# reference as the golden test does. For every frame that changed (or has no
# reference yet) it writes BUILD_DIR/golden-staging/sheet-<ms>.png:
# reference | new | difference. Only the times given as MS are then copied
# into tests/golden/reference/; look at their sheets first -- a reference
# is only worth keeping when it shows what the scene is meant to show.
# A frame that cannot be rendered stops the run with the renderer's own
# message and a failing status, before anything is copied.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$top/build
if [ "${1:-}" = --build ]; then
  [ $# -ge 2 ] || { echo "regenerate.sh: --build needs a folder" >&2; exit 2; }
  build=$(realpath -m "$2")
  shift 2
fi
for name in "$@"; do
  [[ $name =~ ^[0-9]+$ ]] || { echo "regenerate.sh: not a time in ms: $name" >&2; exit 2; }
  grep -q "^$name " "$here/frames.txt" || { echo "regenerate.sh: $name ms is not in frames.txt" >&2; exit 2; }
done

cmake --build "$build" --target veltrano-render golden-sheet -j 2
staging=$build/golden-staging
rm -rf "$staging"
mkdir -p "$staging"
changed=0
while read -r time scene; do
  [ -n "$time" ] || continue
  log=$staging/render-$time.log
  if ! "$build/run/veltrano-render" --time "$time" --out "$staging/frame-$time.png" </dev/null 2>"$log"; then
    echo "regenerate.sh: veltrano-render failed at $time ms ($scene); nothing was copied:" >&2
    cat "$log" >&2
    exit 1
  fi
  rm -f "$log"
  status=0
  verdict=$("$build/run/golden-sheet" "$here/reference/frame-$time.png" "$staging/frame-$time.png" \
            "$staging/sheet-$time.png") || status=$?
  case $status in
    0) echo "unchanged  $scene at $time ms: $verdict" ;;
    1) echo "CHANGED    $scene at $time ms: $verdict -> $staging/sheet-$time.png"; changed=$((changed + 1)) ;;
    *) echo "regenerate.sh: cannot judge $time ms" >&2; exit 1 ;;
  esac
done < <(grep -v '^#' "$here/frames.txt")
echo "$changed frame(s) changed; staged in $staging"

mkdir -p "$here/reference"
for time in "$@"; do
  cp "$staging/frame-$time.png" "$here/reference/frame-$time.png"
  echo "copied $time ms to $here/reference/frame-$time.png"
done
