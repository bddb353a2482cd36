#!/usr/bin/env bash
# Starts the show on a private X server, waits for the frame-rate title (a
# bare number), sends Escape and expects a normal exit.
set -u
show=$1
display_fd=3
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb_pid <&3
read -r number <&3
trap 'kill $xvfb_pid 2>/dev/null' EXIT
export DISPLAY=":$number"
SDL_AUDIODRIVER=dummy "$show" & show_pid=$!
window=""
for _ in $(seq 1 30); do
  window=$(xdotool search --name '^[0-9]+$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.2
done
if [ -z "$window" ]; then
  echo "the title never became a frame count"; kill $show_pid; exit 1
fi
echo "title: $(xdotool getwindowname "$window")"
xdotool key --window "$window" Escape
for _ in $(seq 1 50); do
  kill -0 $show_pid 2>/dev/null || break
  sleep 0.1
done
if kill -0 $show_pid 2>/dev/null; then
  echo "Escape did not end the show"; kill $show_pid; exit 1
fi
wait $show_pid
status=$?
echo "exit status: $status"
[ $status -eq 0 ]
