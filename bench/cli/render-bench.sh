#!/usr/bin/env bash
# Frames per second of 'dotscreen render' on a 120-frame 1920x1080 sequence written as PNG
# files, with default values and with a dense setting, on one job and on every core.
#   usage: bench/cli/render-bench.sh [BUILD_DIR]      (default: build)
set -euo pipefail

build=${1:-build}
bin="$build/bin/dotscreen"
if [ ! -x "$bin" ]; then
  echo "render-bench: no $bin (build the dotscreen_cli target first)" >&2
  exit 1
fi
cores=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

dense=(--set "Dot Size=6" --set "Dot Distance X=2" --set "Dot Distance Y=2"
       --set "Size=0.3" --set "Opacity=0.3" --set "Enable Effector 1=on"
       --set "Effect Map 1=Radial")

# Prints the frames per second of one run (from the --stats total line).
run() {
  local jobs=$1
  shift
  rm -f "$work"/f.*.png
  "$bin" render "solid:1920x1080:#FF4080C0" --frames 1-120 -o "$work/f.####.png" \
    --jobs "$jobs" --quiet --stats "$@" | tail -n 1 | sed -E 's/.*\(([0-9.]+) fps\).*/\1/'
}

printf '%-10s %12s %12s %9s\n' setting "fps jobs=1" "fps jobs=$cores" scaling
for setting in default dense; do
  if [ "$setting" = dense ]; then args=("${dense[@]}"); else args=(); fi
  one=$(run 1 "${args[@]}")
  all=$(run "$cores" "${args[@]}")
  printf '%-10s %12s %12s %8.2fx\n' "$setting" "$one" "$all" "$(awk -v a="$all" -v b="$one" 'BEGIN { print a / b }')"
done
