#!/usr/bin/env bash
# Starts the show on a private X server, waits for the frame-rate title (a
# bare number), sends Escape and expects a normal exit.
#   show_smoke.sh SHOW [AUDIO_DRIVER [alone|damaged-volume|cut-volume|INT|TERM]]
# AUDIO_DRIVER defaults to SDL's silent "dummy"; "alone" runs a copy of the
# show in an empty folder, without its shaders, music or noise volume, and
# expects one line on stderr naming the three and the places looked in;
# "damaged-volume" gives that copy a noise volume that is not one, and
# "cut-volume" the show's own cut to its first 5000 bytes: each gets a line
# of its own. Outside the build tree the copy keeps its logs in the state
# folder. INT or TERM ends the show with that signal instead of Escape: it
# exits 128 + the signal, saying where it stopped.
set -u
show=$1
audio=${2:-dummy}
folder_kind=${3:-}
signal=""
case "$folder_kind" in INT|TERM) signal=$folder_kind; folder_kind="" ;; esac
volume="$(dirname "$show")/GFX/GFX.DAT"
errors=$(mktemp)
if [ -n "$folder_kind" ]; then
  folder=$(mktemp -d)
  cp "$show" "$folder/"
  show="$folder/$(basename "$show")"
  export XDG_STATE_HOME="$folder/state"
  case "$folder_kind" in
    damaged-volume) mkdir "$folder/GFX"; echo "not a volume" > "$folder/GFX/GFX.DAT" ;;
    cut-volume) mkdir "$folder/GFX"; head -c 5000 "$volume" > "$folder/GFX/GFX.DAT" ;;
  esac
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
if [ -n "$signal" ]; then
  kill -s "$signal" $show_pid
else
  xdotool key --window "$window" Escape
fi
for _ in $(seq 1 50); do
  kill -0 $show_pid 2>/dev/null || break
  sleep 0.1
done
if kill -0 $show_pid 2>/dev/null; then
  echo "${signal:-Escape} did not end the show"; kill -9 $show_pid; exit 1
fi
wait $show_pid
status=$?
echo "exit status: $status"
case "$signal" in
  INT) [ $status -eq 130 ] || exit 1 ;;
  TERM) [ $status -eq 143 ] || exit 1 ;;
  *) [ $status -eq 0 ] || exit 1 ;;
esac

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
[ -z "$signal" ] || expect_errors "^veltrano: stopped by SIG$signal at DemoTime [0-9]+:[0-9]{2}\\.[0-9]{3}\$"
case "$folder_kind" in
  alone) expect_errors "^veltrano: data files not found \\(looked in $folder, $(dirname "$folder")/share/veltrano\\): shaders\\.cfg, GFX/GFX\\.DAT, music\\.mp3\$" ;;
  damaged-volume) expect_errors "^veltrano: data files not found in $folder: shaders\\.cfg, music\\.mp3\$" \
                                '^veltrano: noise volume GFX/GFX\.DAT: not a DDS file$' ;;
  cut-volume) expect_errors "^veltrano: data files not found in $folder: shaders\\.cfg, music\\.mp3\$" \
                            '^veltrano: noise volume GFX/GFX\.DAT: cut short, [0-9]+ of the [0-9]+ bytes of pixels its header promises$' ;;
esac
if [ -n "$folder_kind" ]; then
  for log in shaders.log log.txt; do
    [ -f "$folder/state/veltrano/$log" ] || { echo "$log is not in the state folder"; exit 1; }
    [ ! -e "$folder/$log" ] || { echo "$log was written beside the copy"; exit 1; }
  done
fi
