#!/usr/bin/env bash
# The show's viewer options on a private X server:
#  1. --display 1 on the one screen there is exits 2 naming the displays;
#     --window 640x480 --display 0 opens a 640 x 480 window; Space pauses:
#     the status lines (--verbose) go on once a second while DemoTime
#     stands still, and the show draws no more than a frame or two (nothing
#     changes); F and Alt+Enter toggle between the window and the whole
#     1024 x 768 screen and back; Escape ends the show with status 0. (The
#     other keys: viewer_keys_test.cpp.)
#  2. --start 3:22 --loop starts a second before the end and goes on from
#     0 instead of quitting; --start 3:20 --stop 3:21.500 --loop --no-music
#     plays that section over and over; its status lines say the music is
#     off.
#  3. Bad options and values exit 2 with a message.
#   show_controls.sh SHOW
set -u
show=$1
fail() { echo "FAIL: $*"; [ -n "${log:-}" ] && cat "$log"; kill "${pid:-}" 2>/dev/null; exit 1; }

for arguments in "--window 0x0" "--start 999:00" "--start nosuchscene" "--msaa 3" "--frobnicate" \
                 "--render-size 0x0" "--stop 999:00" "--start 0:50 --stop 0:40" "--report r.json" \
                 "--benchmark --plot p.jpg" "--benchmark --loop"; do
  message=$("$show" $arguments 2>&1 >/dev/null); status=$?
  [ $status -eq 2 ] || fail "$arguments: exit status $status, not 2"
  echo "$arguments -> $(echo "$message" | head -n 1)"
done

exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb_pid <&3
read -r number <&3
log=$(mktemp)
export DISPLAY=":$number" SDL_AUDIODRIVER=dummy
# A window manager, as a desktop has: full screen is its to grant (X's own
# "fixed" font, so it needs no font package).
evilwm -fn fixed 2>/dev/null & wm_pid=$!
trap 'kill $wm_pid $xvfb_pid 2>/dev/null; rm -f "$log"' EXIT
# SDL looks for the window manager once, when the show opens its window:
# wait until it answers (it then names the current desktop).
for _ in $(seq 1 50); do xdotool get_desktop >/dev/null 2>&1 && break; sleep 0.1; done
xdotool get_desktop >/dev/null 2>&1 || fail "the window manager did not start"

# Waits up to 20 s for a window whose title is a bare frame count.
frame_count_window() {
  for _ in $(seq 1 100); do
    window=$(xdotool search --name '^[0-9]+$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    sleep 0.2
  done
  return 1
}
last_status() { grep 'DemoTime' "$log" | tail -n 1; }
# Waits up to 30 s for a status line matching $1 (the show has loaded).
wait_for_status() {
  for _ in $(seq 1 150); do
    grep -q "DemoTime.*$1" "$log" && return 0
    sleep 0.2
  done
  return 1
}
geometry_of() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
# Waits up to 5 s for the window to take the size $1.
wait_for_geometry() {
  for _ in $(seq 1 50); do
    [ "$(geometry_of)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
field() { echo "$1" | sed -n "s/.* $2 \([0-9]*\).*/\1/p"; }

# One screen: --display 1 names the displays there are and exits 2 before
# opening a window; --display 0 is the one there is.
message=$("$show" --window --display 1 2>&1 >/dev/null); status=$?
[ $status -eq 2 ] || fail "--display 1 on one screen: exit status $status, not 2"
case "$message" in *"--display 1: there is 1 display (0 to 0)"*) ;; *) fail "--display 1: '$message'" ;; esac
echo "--display 1 -> $message"

"$show" --window 640x480 --display 0 --verbose 2>"$log" & pid=$!
frame_count_window || fail "the title never became a frame count"
[ "$(geometry_of)" = 640x480 ] || fail "window is $(geometry_of), not 640x480"
wait_for_status "" || fail "the show never reported its DemoTime"
for toggle in f alt+Return; do
  xdotool key --window "$window" $toggle
  wait_for_geometry 1024x768 || fail "$toggle: $(geometry_of), not the whole 1024x768 screen"
  xdotool key --window "$window" $toggle
  wait_for_geometry 640x480 || fail "$toggle again: $(geometry_of), not the 640x480 window"
  echo "$toggle: full screen and back"
done
xdotool key --window "$window" space
wait_for_status paused || fail "not paused after Space"
sleep 1.2
first=$(last_status)
title_before=$(xdotool getwindowname "$window")
sleep 2.5
second=$(last_status)
echo "paused: '$first' then '$second'"
case "$second" in *paused*) ;; *) fail "not paused after Space" ;; esac
[ "$(field "$first" DemoTime)" = "$(field "$second" DemoTime)" ] || fail "DemoTime moved while paused"
[ "$(grep -c 'DemoTime.*paused' "$log")" -ge 3 ] || fail "the status lines stopped while paused"
drawn=$(( $(field "$second" frame) - $(field "$first" frame) ))
[ "$drawn" -le 2 ] || fail "$drawn frames drawn in 2.5 paused seconds with nothing changing"
echo "frames drawn in 2.5 paused seconds: $drawn; title: $title_before"
xdotool key --window "$window" Escape
for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "Escape did not end the show"
wait $pid; status=$?
[ $status -eq 0 ] || fail "exit status $status after Escape"
# When the window closes between the key's press and its release, the X
# server can keep Escape down, and the next show's window would see it
# held as it takes the focus and end at once.
xdotool keyup Escape 2>/dev/null || true

# A looping show started with the arguments after the first two; its first
# status line ($start) is at or after FIRST ms, and after SECONDS it still runs.
start_looping() {  # first seconds arguments...
  local first=$1 seconds=$2
  shift 2
  "$show" --window --loop --verbose "$@" 2>"$log" & pid=$!
  frame_count_window || fail "the looping show never showed a frame count"
  wait_for_status "" || fail "the looping show never reported its DemoTime"
  start=$(grep -m 1 DemoTime "$log")
  [ "$(field "$start" DemoTime)" -ge "$first" ] || fail "did not start at $first ms: $start"
  sleep "$seconds"
  kill -0 $pid 2>/dev/null || fail "the show ended instead of looping"
}

start_looping 202000 3 --start 3:22
looped=$(last_status)
echo "started: '$start', later: '$looped'"
[ "$(field "$looped" DemoTime)" -lt 5000 ] || fail "did not go on from 0"
kill $pid; wait $pid 2>/dev/null

start_looping 200000 4 --start 3:20 --stop 3:21.500 --no-music
echo "started: '$start', later: '$(last_status)'"
times=$(grep DemoTime "$log" | sed -n 's/.* DemoTime \([0-9]*\).*/\1/p')
echo "$times" | awk '$1 < 200000 || $1 >= 201500 { exit 1 }' || fail "a frame outside 3:20 to 3:21.500: $times"
echo "$times" | awk 'NR > 1 && $1 < last { back = 1 } { last = $1 } END { exit !back }' ||
  fail "never went back to 3:20: $times"
grep -q 'DemoTime.*music off' "$log" || fail "the status line does not say the music is off: $(last_status)"
kill $pid; wait $pid 2>/dev/null
echo "ok"
