#!/usr/bin/env bash
# Starts the show on a private X server, waits for the frame-rate title (a
# bare number), sends Escape and expects a normal exit.
#   show_smoke.sh SHOW [AUDIO_DRIVER [alone|damaged-volume]]
# AUDIO_DRIVER defaults to SDL's silent "dummy"; "alone" runs a copy of the
# show in an empty folder, without its shaders, music or noise volume, and
# expects one line on stderr naming the three and the places looked in;
# "damaged-volume" gives that copy a noise volume that is not one, which gets
# a line of its own. Outside the build tree the copy keeps its logs in the
# state folder.
set -u
show=$1
audio=${2:-dummy}
folder_kind=${3:-}
errors=$(mktemp)
if [ -n "$folder_kind" ]; then
  folder=$(mktemp -d)
  cp "$show" "$folder/"
  show="$folder/$(basename "$show")"
  export XDG_STATE_HOME="$folder/state"
  if [ "$folder_kind" = damaged-volume ]; then
    mkdir "$folder/GFX"
    echo "not a volume" > "$folder/GFX/GFX.DAT"
  fi
fi
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb_pid <&3
read -r number <&3
trap 'code=$?; [ $code -ne 0 ] && { echo "stderr was:"; cat "$errors"; }
      kill $xvfb_pid 2>/dev/null; rm -f "$errors"; [ -n "${folder:-}" ] && rm -rf "$folder"; exit $code' EXIT
export DISPLAY=":$number"
env -u VELTRANO_DATA_DIR SDL_AUDIODRIVER=$audio "$show" 2>"$errors" & show_pid=$!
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
[ $status -eq 0 ] || exit 1

# stderr must be exactly the expected lines, in order (grep patterns).
expect_errors() {
  local expected=("$@")
  mapfile -t got <"$errors"
  local ok=1 i
  [ ${#got[@]} -eq ${#expected[@]} ] || ok=0
  for i in "${!expected[@]}"; do
    grep -qE -- "${expected[$i]}" <<<"${got[$i]:-}" || ok=0
  done
  [ $ok -eq 1 ] || { echo "stderr is not the expected lines"; exit 1; }
}
case "$folder_kind" in
  alone) expect_errors "^data files not found \\(looked in $folder, $(dirname "$folder")/share/veltrano\\): shaders\\.cfg, GFX/GFX\\.DAT, music\\.mp3\$" ;;
  damaged-volume) expect_errors "^data files not found in $folder: shaders\\.cfg, music\\.mp3\$" \
                                '^volume texture GFX/GFX\.DAT: ' ;;
esac
if [ -n "$folder_kind" ]; then
  for log in shaders.log log.txt; do
    [ -f "$folder/state/veltrano/$log" ] || { echo "$log is not in the state folder"; exit 1; }
    [ ! -e "$folder/$log" ] || { echo "$log was written beside the copy"; exit 1; }
  done
fi
