#!/usr/bin/env bash
# The show as a native Wayland client, on a compositor of the test's own:
# weston, nested in a private X server (its X11 back end, which gives it a
# keyboard; its headless back end has no seat, and SDL 2.26 cannot start on
# a compositor without one). Neither DISPLAY nor SDL_VIDEODRIVER reaches
# the show: it must choose Wayland itself.
#  1. --window 640x480 --verbose: it says it draws in an SDL wayland window,
#     and weston's screenshot shows the picture there with the desktop
#     around it; Space pauses and resumes, Right moves 5 s on, Home goes
#     back to 0, F covers the whole output and F again is the window,
#     Escape ends it with status 0.
#  2. Full screen (the default) drawn at --render-size 320x240: the picture
#     covers the output; Escape ends it.
#   show_wayland.sh SHOW PNG_PIXEL
set -u
show=$1
png_pixel=$2
fail() { echo "FAIL: $*"; [ -n "${log:-}" ] && cat "$log"; exit 1; }
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }

work=$(mktemp -d)
chmod 700 "$work"
log="$work/show.log"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb_pid <&3
read -r number <&3
pids+=("$xvfb_pid")
export XDG_RUNTIME_DIR=$work SDL_AUDIODRIVER=dummy
# --debug lets weston-screenshooter take the output's picture.
DISPLAY=":$number" weston --backend=x11-backend.so --socket=wayland-test --idle-time=0 \
  --width=1024 --height=768 --debug >"$work/weston.log" 2>&1 & pids+=($!)
for _ in $(seq 1 100); do [ -S "$work/wayland-test" ] && break; sleep 0.1; done
[ -S "$work/wayland-test" ] || fail "weston did not start: $(tail -n 3 "$work/weston.log")"
# Keys reach the show through weston's own X window, as a keyboard's would.
compositor=""
for _ in $(seq 1 50); do
  compositor=$(DISPLAY=":$number" xdotool search --classname weston-1 2>/dev/null | head -n 1)
  [ -n "$compositor" ] && break
  sleep 0.1
done
[ -n "$compositor" ] || fail "weston's window did not appear"
key() { DISPLAY=":$number" xdotool windowfocus "$compositor" key "$1"; }

last_status() { grep 'DemoTime' "$log" | tail -n 1; }
field() { echo "$1" | sed -n "s/.* $2 \([0-9]*\).*/\1/p"; }
# Waits up to 30 s for a status line matching $1.
wait_for_status() {
  for _ in $(seq 1 150); do
    grep -q "DemoTime.*$1" "$log" && return 0
    sleep 0.2
  done
  return 1
}
# Waits up to 30 s for a status line whose DemoTime passes the test $1 (awk).
wait_for_time() {
  for _ in $(seq 1 150); do
    grep DemoTime "$log" | tail -n 1 | sed -n 's/.* DemoTime \([0-9]*\).*/\1/p' | awk "{ exit !($1) }" && return 0
    sleep 0.2
  done
  return 1
}
# The colour at x y of the output now, as "R G B".
# (Called in $(...), so each call makes its own folder.)
pixel_now() {
  local folder
  folder=$(mktemp -d "$work/shot.XXXXXX")
  (cd "$folder" && WAYLAND_DISPLAY=wayland-test weston-screenshooter) || fail "no screenshot"
  "$png_pixel" "$folder"/*.png "$1" "$2"
}
# Whether the output's left and right edges at mid height show the desktop
# now, as "left right" with 1 for desktop (weston places a window anywhere,
# but a 640x480 one can never cover both edges of a 1024x768 output).
edges_now() {
  local left right
  left=$(pixel_now 20 384)
  right=$(pixel_now 1004 384)
  echo "$([ "$left" = "$desktop_left" ] && echo 1 || echo 0) $([ "$right" = "$desktop_right" ] && echo 1 || echo 0)"
}
# Waits up to 10 s for the output to show the window ("window": the middle
# is drawn, an edge is desktop) or to be covered ("covered": neither edge is
# desktop).
wait_for_output() {
  for _ in $(seq 1 20); do
    local edges
    edges=$(edges_now)
    case $1 in
      window) [ "$(pixel_now 600 384)" != "$desktop_middle" ] && [ "$edges" != "0 0" ] && return 0 ;;
      covered) [ "$edges" = "0 0" ] && return 0 ;;
    esac
    sleep 0.5
  done
  return 1
}
stop_with_escape() {
  key Escape
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "Escape did not end the show"
  wait "$pid"; local status=$?
  [ $status -eq 0 ] || fail "exit status $status after Escape"
}

# The desktop's own picture where windows will be, once the shell has drawn
# it (the same in two screenshots). x 600 is inside any 640x480 window, and
# away from the pointer weston shows in the middle.
desktop_now() { echo "$(pixel_now 20 384)/$(pixel_now 1004 384)/$(pixel_now 600 384)"; }
desktop=$(desktop_now)
for _ in $(seq 1 20); do
  sleep 0.5
  again=$(desktop_now)
  [ "$again" = "$desktop" ] && break
  desktop=$again
done
IFS=/ read -r desktop_left desktop_right desktop_middle <<<"$desktop"
WAYLAND_DISPLAY=wayland-test "$show" --window 640x480 --start 45000 --no-music --verbose 2>"$log" & pid=$!
pids+=("$pid")
wait_for_status "" || fail "the show never reported its DemoTime"
grep -q "veltrano: drawing with .*SDL wayland window" "$log" || fail "not a Wayland window: $(head -n 3 "$log")"
echo "$(grep 'drawing with' "$log")"
wait_for_output window || fail "no 640x480 window's picture on the output"

key space
wait_for_status paused || fail "not paused after Space"
sleep 1.2
paused=$(field "$(last_status)" DemoTime)
sleep 1.5
[ "$(field "$(last_status)" DemoTime)" = "$paused" ] || fail "DemoTime moved while paused: $(last_status)"
key space
key Right
wait_for_time "\$1 >= $paused + 5000" || fail "Right did not move 5 s on from $paused: $(last_status)"
key Home
wait_for_time '$1 < 5000' || fail "Home did not go back to 0: $(last_status)"
echo "Space, Right and Home: paused at $paused ms, then $(last_status)"

key f
wait_for_output covered || fail "F: the picture does not cover the output"
key f
wait_for_output window || fail "F again: not back in the window"
echo "F: full screen and back"
stop_with_escape

WAYLAND_DISPLAY=wayland-test "$show" --render-size 320x240 --start 45000 --no-music --verbose 2>"$log" & pid=$!
pids+=("$pid")
wait_for_status "" || fail "the full-screen show never reported its DemoTime"
wait_for_output covered || fail "full screen at 320x240: the picture does not cover the output"
stop_with_escape
echo "ok"
