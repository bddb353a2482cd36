#!/usr/bin/env bash
# Is every frame a function of its DemoTime alone? Sections of one second
# spread over the whole show, each drawn by a new process after its
# pre-roll, are compared frame by frame with the show played from 0 on the
# same frame grid and at the same size. Prints each section with differing
# frames, then the count of differing frames of all sections and the run
# time; exits 1 when any frame differs. Frames go through lossless PNG
# (the same pixels make the same bytes), so equal files mean equal pixels.
# The played show and the sections are drawn side by side, two processes
# at a time.
#   bench/capture/sweep.sh RUN_FOLDER
# SIZE (default 320x240) and FPS (default 60) set the grid; SECTIONS (a list
# of start times in ms) replaces the default: every 3.5 s from 0, plus
# 134016, 136000, 143500 and 144000 (inside the ribbon glow and the white
# flash). KEEP=FOLDER keeps the frames there instead of a temporary folder,
# and a run again with the same FOLDER (and RUN_FOLDER) draws only what an
# earlier run left incomplete. The played show alone takes long minutes:
# this is a benchmark, not a test.
set -euo pipefail
run=$(cd "$1" && pwd)
size=${SIZE:-320x240} fps=${FPS:-60}
sections=${SECTIONS:-"$(seq 0 3500 199500 | tr '\n' ' ') 134016 136000 143500 144000"}
if [ -n "${KEEP:-}" ]; then
  work=$KEEP
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
started=$(date +%s)

# capture FOLDER [capture options]: PNG frames into FOLDER, marked complete
# at the end; a complete folder is kept as it is.
capture() {
  [ ! -e "$1/.complete" ] || return 0
  "$run/veltrano-capture" "$1" --png --overwrite --size "$size" --fps "$fps" "${@:2}" \
    2>>"$work/log" >/dev/null || {
    tail -n 5 "$work/log" >&2
    return 1
  }
  touch "$1/.complete"
}
# The grid frame index of the first frame at or after MS: k with
# floor(k * 1000 / fps) >= MS.
first_frame() { echo $(((($1 * fps) + 999) / 1000)); }

echo "sweep at ${size}, ${fps} fps, $(wc -w <<<"$sections") sections of 1 s; load: $(cut -d' ' -f1-3 /proc/loadavg)"
capture "$work/played" &
played=$!
for from in $sections; do
  capture "$work/sections/$from" --from "$from" --to "$((from + 1000))"
done
wait "$played" || exit 1
echo "drawn: $(($(date +%s) - started)) s"

differing=0 frames=0
for from in $sections; do
  first=$(first_frame "$from") bad=0 n=0
  for file in "$work/sections/$from"/frame-*.png; do
    index=$((10#$(basename "$file" .png | cut -d- -f2)))
    cmp -s "$file" "$(printf "%s/played/frame-%06d.png" "$work" $((first + index)))" || bad=$((bad + 1))
    n=$((n + 1))
  done
  [ "$n" -gt 0 ] || { echo "section at $from ms drew no frame" >&2; exit 1; }
  [ "$bad" -eq 0 ] || echo "  section at $from ms: $bad of $n frames differ"
  differing=$((differing + bad)) frames=$((frames + n))
done
echo "differing frames: $differing of $frames ($(($(date +%s) - started)) s in all)"
[ "$differing" -eq 0 ]
