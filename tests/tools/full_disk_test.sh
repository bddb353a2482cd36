#!/usr/bin/env bash
# Every writer on a full disk: its output goes into a 4 KiB tmpfs mounted in
# a private mount namespace (unshare -rm), so the disk is really full and
# nothing outside is touched. Each writer must fail with status 1 and one
# line that says nothing was written, and leave neither its output nor a
# temporary file behind (the shader pack may keep the sources it wrote
# whole, never its list, which says the pack is complete).
#   full_disk_test.sh RUN_DIR TOOLS_DIR SOURCE_DIR
set -u
run=$1 tools=$2 source=$3
if [ "${4:-}" != --inside ]; then
  unshare -rm true 2>/dev/null || { echo "no private mount namespace here (unshare -rm): skipped"; exit 77; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # Inputs, made beforehand on the real disk.
  "$run/bwl" encode "$source/tests/golden/reference/frame-103000.png" "$work/in.bwl" || exit 1
  mkdir "$work/full"
  # The viewers keep their logs in the state folder: this test's own.
  WORK=$work XDG_STATE_HOME=$work/state unshare -rm "$0" "$@" --inside
  exit $?
fi

full=$WORK/full
mount -t tmpfs -o size=4k tmpfs "$full" || { echo "cannot mount a tmpfs here: skipped"; exit 77; }
frame=$source/tests/golden/reference/frame-103000.png
# What is run (@ is the full folder) | the output it must not leave.
cases=(
  "$run/veltrano-render --time 45000 --out @/x.png|x.png"
  "$run/bwl encode $frame @/x.bwl|x.bwl"
  "$run/bwl decode $WORK/in.bwl @/x.png|x.png"
  "$run/bwl decode --raw $WORK/in.bwl @/x.raw|x.raw"
  "$run/veltrano-capture @/x.mp4 --size 320x240 --from 164800 --to 165000|x.mp4"
  "$run/veltrano-capture @/x.mkv --size 320x240 --from 164800 --to 165000|x.mkv"
  "$tools/meshview/veltrano-meshview SOLDIER0 @/x.png|x.png"
  "$tools/noisevolume/veltrano-noisevolume @/GFX.DAT|GFX.DAT"
  "$tools/bitmapfont/veltrano-bitmapfont --size 13 --name f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf @/f.cpp|f.cpp"
  "$tools/modelpack/veltrano-modelpack @/models.pak|models.pak"
  "$tools/shaders/veltrano-shaders $source/data/shaders/programs.txt @|shaders.cfg"
)
failed=0
for c in "${cases[@]}"; do
  command=${c%|*} output=${c##*|}
  command=${command//@/$full}
  $command >/dev/null 2>"$WORK/err" </dev/null
  status=$?
  problem=""
  [ $status -eq 1 ] || problem="exit status $status, not 1"
  # Beside a capture's progress lines.
  [ "$(grep -vc '^veltrano-capture: frame [0-9]* of' "$WORK/err")" -eq 1 ] && tail -n 1 "$WORK/err" | grep -q "No space left.*nothing was written" ||
    problem+="${problem:+; }stderr is not one line saying the disk is full and nothing was written"
  [ ! -e "$full/$output" ] || problem+="${problem:+; }$output was left"
  [ -z "$(find "$full" -name '*.partial')" ] || problem+="${problem:+; }a temporary file was left"
  if [ -n "$problem" ]; then
    echo "FAILED: $command: $problem"; sed 's/^/  | /' "$WORK/err"; failed=1
  else
    echo "ok: $command: $(tail -n 1 "$WORK/err")"
  fi
  find "$full" -mindepth 1 -delete
done
exit $failed
