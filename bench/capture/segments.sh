#!/usr/bin/env bash
# What capturing in segments costs: a section (the whole show by default)
# captured as N = 1, 2 and 4 segments drawn one after another on this
# machine, each set joined; the fixed cost of a segment (start-up and
# pre-roll, measured as a one-frame capture at the section's end); and the
# join's time. Wall and CPU seconds (user + system) from GNU time; on a
# shared machine prefer the CPU figures. Then, from the finest split's parts,
# what M nodes would take (project.awk).
#   bench/capture/segments.sh RUN_FOLDER [FROM_MS TO_MS [capture options]]
# Default: 0 203000 --size 1920x1080 --fps 60 --codec h264. PARTS="1 2 4"
# chooses the splits (PARTS="1 64" measures the whole show once and gives
# every split into 1, 2, 4 ... 64 parts); NODES="16 64" the projections;
# PART_TIMES=FILE keeps every part's times. Files go to a temporary folder,
# removed at the end.
set -euo pipefail
run=$(cd "$1" && pwd)
from=${2:-0} to=${3:-203000}
shift $(($# < 3 ? $# : 3))
options=(--from "$from" --to "$to" "$@")
[ $# -gt 0 ] || options+=(--size 1920x1080 --fps 60 --codec h264)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

timed() {  # prints "wall cpu" of the command
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" 2>>"$work/log" >/dev/null || {
    tail -n 5 "$work/log" >&2
    exit 1
  }
  awk '{printf "%.1f %.1f\n", $1, $2 + $3}' "$work/time"
}
sum() { awk '{w += $1; c += $2} END {printf "%.1f %.1f\n", w, c}'; }

echo "section ${from}-${to} ms, options ${options[*]:4}; load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf "%-34s %8s %8s\n" "" "wall s" "CPU s"
for n in ${PARTS:-1 2 4}; do
  files=()
  : >"$work/segments"
  for ((k = 1; k <= n; ++k)); do
    files+=("$work/part-$k.mkv")
    timed "$run/veltrano-capture" "$work/part-$k.mkv" --segment "$k/$n" "${options[@]}" >>"$work/segments"
  done
  awk -v n="$n" '{print n, NR, $0}' "$work/segments" >>"$work/parts"
  read -r wall cpu < <(sum <"$work/segments")
  longest=$(sort -n "$work/segments" | tail -n 1 | cut -d' ' -f1)
  printf "%-34s %8s %8s\n" "N=$n, segments one after another" "$wall" "$cpu"
  printf "%-34s %8s\n" "N=$n, longest segment" "$longest"
  read -r wall cpu < <(timed "$run/veltrano-capture" --join "$work/joined.mkv" "${files[@]}")
  printf "%-34s %8s %8s\n" "N=$n, join" "$wall" "$cpu"
  join=$wall
  rm -f "$work"/*.mkv
done
read -r wall cpu < <(timed "$run/veltrano-capture" "$work/one.mkv" "${options[@]:4}" \
  --from "$((to - 1000))" --to "$((to - 1000 + 1))")
printf "%-34s %8s %8s\n" "one frame at the end (fixed cost)" "$wall" "$cpu"
[ -z "${PART_TIMES:-}" ] || cp "$work/parts" "$PART_TIMES"
awk -v nodes="${NODES:-16 64}" -v join="$join" -f "$(dirname "$0")/project.awk" "$work/parts"
