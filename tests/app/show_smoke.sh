#!/usr/bin/env bash
# Starts the show on a private X server, waits for the frame-rate title (a
# bare number), sends Escape and expects a normal exit.
#   show_smoke.sh SHOW [AUDIO_DRIVER [alone]]
# AUDIO_DRIVER defaults to SDL's silent "dummy"; "alone" runs a copy of the
# show in an empty folder, without its shaders, music or noise volume.
set -u
show=$1
audio=${2:-dummy}
if [ "${3:-}" = alone ]; then
  folder=$(mktemp -d)
  cp "$show" "$folder/"
  show="$folder/$(basename "$show")"
fi
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb_pid <&3
read -r number <&3
trap 'kill $xvfb_pid 2>/dev/null; [ -n "${folder:-}" ] && rm -rf "$folder"' EXIT
export DISPLAY=":$number"
SDL_AUDIODRIVER=$audio "$show" & show_pid=$!
window=""
for _ in $(seq 1 50); do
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
