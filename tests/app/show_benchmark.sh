#!/usr/bin/env bash
# The show's benchmark on a private X server:
#  1. --benchmark over 47 s to 52 s in a 320 x 240 window, drawing at
#     160 x 120: the table names the section's two scenes and the total; the
#     JSON report has the renderer, the sizes, 300 frames (the 60 fps grid's)
#     and one entry per scene whose frames add up to them; the PNG plot is
#     1600 x 720.
#  2. Escape while it runs stops it early: it still prints the table and
#     writes a report (marked incomplete, frames adding up) and an SVG plot,
#     and exits 0.
#   show_benchmark.sh SHOW
set -u
show=$1
work=$(mktemp -d)
fail() { echo "FAIL: $*"; for f in "$work"/*.txt "$work"/*.json; do [ -f "$f" ] && { echo "== $f"; cat "$f"; }; done; exit 1; }

exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb_pid <&3
read -r number <&3
trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=":$number" SDL_AUDIODRIVER=dummy

# Checks the report $1 against the table $2: scenes and frames add up.
check_report() {
  jq -e '(.renderer | length > 0) and .fps > 0 and .low1_fps > 0 and .worst_ms > 0' "$1" >/dev/null ||
    fail "$1: renderer or figures missing"
  [ "$(jq '[.scenes[].frames] | add' "$1")" = "$(jq .frames "$1")" ] || fail "$1: the scenes' frames do not add up"
  for name in $(jq -r '.scenes[].name' "$1"); do
    grep -q "^$name " "$2" || fail "$2: no row for $name"
  done
  grep -q '^total ' "$2" || fail "$2: no total"
}

"$show" --benchmark --window 320x240 --render-size 160x120 --start 47000 --stop 52000 \
  --report "$work/run.json" --plot "$work/run.png" >"$work/table.txt" 2>"$work/progress.txt"
status=$?
[ $status -eq 0 ] || fail "exit status $status"
cat "$work/table.txt"
check_report "$work/run.json" "$work/table.txt"
[ "$(jq -c '[.frames, .complete, .window, .render_size, [.scenes[] | [.name, .frames]]]' "$work/run.json")" = \
  '[300,true,"320x240","160x120",[["clouds",180],["bump-tunnel",120]]]' ] ||
  fail "report: $(jq -c '[.frames, .complete, .window, .render_size, [.scenes[] | [.name, .frames]]]' "$work/run.json")"
grep -q 'frame 300 of 300' "$work/progress.txt" || fail "no progress line reached the last frame"
file "$work/run.png" | grep -q 'PNG image data, 1600 x 720' || fail "plot: $(file "$work/run.png")"

"$show" --benchmark --window 320x240 --report "$work/early.json" --plot "$work/early.svg" \
  >"$work/early.txt" 2>"$work/early-progress.txt" & pid=$!
for _ in $(seq 1 150); do
  grep -q 'benchmark: frame' "$work/early-progress.txt" && break
  sleep 0.2
done
window=$(xdotool search --name '^[0-9]+$' 2>/dev/null | head -n 1)
[ -n "$window" ] || { kill $pid; fail "the benchmark's window never showed a frame count"; }
xdotool key --window "$window" Escape
for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && { kill $pid; fail "Escape did not stop the benchmark"; }
wait $pid; status=$?
[ $status -eq 0 ] || fail "exit status $status after Escape"
cat "$work/early.txt"
check_report "$work/early.json" "$work/early.txt"
jq -e '.complete == false and .frames > 0 and .frames < 12180' "$work/early.json" >/dev/null ||
  fail "stopped early: $(jq -c '[.complete, .frames]' "$work/early.json")"
grep -q '(stopped early)' "$work/early.txt" || fail "the table does not say it stopped early"
grep -q '<svg[^>]*width="1600' "$work/early.svg" || fail "plot: not a 1600-wide SVG"
echo "ok"
