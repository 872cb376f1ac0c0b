#!/usr/bin/env bash
# Frames per second of 'dotscreen render' on a 120-frame 1920x1080 sequence written as PNG
# files, with default values and with a dense setting, on one job and on every core; then the
# whole-process time and peak memory of one 1920x1080 still at each depth, the peak memory of
# an 8000x8000 still at each depth in frames of its size, and the slowest legal frame.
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

# One still, file to file, as a user runs it: the whole process (start-up, reading, rendering,
# writing) for a 1920x1080 PNG written as PNG at 8 and 16 bits and as OpenEXR at 32, the
# median of 11 runs, and the peak memory of one.
"$bin" render "solid:1920x1080:#FF4080C0" -o "$work/still.png" --quiet --set "Dot Size=9"
printf '\n%-10s %8s %12s %12s\n' still depth "ms median" "peak KB"
for depth in 8 16 32; do
  ext=png
  [ "$depth" = 32 ] && ext=exr
  times=()
  for _ in $(seq 11); do
    start=$(date +%s%N)
    "$bin" render "$work/still.png" -o "$work/out.$ext" --depth "$depth" --quiet
    times+=($(( ($(date +%s%N) - start) / 1000 )))
  done
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 6p)
  peak=$( { /usr/bin/time -f %M "$bin" render "$work/still.png" -o "$work/out.$ext" \
              --depth "$depth" --quiet; } 2>&1 | tail -n 1)
  ms=$(awk -v t="$median" 'BEGIN { print t / 1000 }')
  printf '%-10s %8s %12.1f %12s\n' 1080p.png "$depth" "$ms" "$peak"
done

# Peak memory of an 8000x8000 still at each depth, in frames of that size: the input, the
# output, the dot layer and one more are the most a still should hold.
printf '\n%-10s %8s %12s %8s\n' still depth "peak KB" frames
for depth in 8 16 32; do
  ext=png
  [ "$depth" = 32 ] && ext=exr
  peak=$( { /usr/bin/time -f %M "$bin" render "solid:8000x8000:#FF808080" -o "$work/big.$ext" \
              --depth "$depth" --quiet; } 2>&1 | tail -n 1)
  frames=$(awk -v kb="$peak" -v d="$depth" 'BEGIN { printf "%.2f", kb * 1024 / (8000 * 8000 * d / 2) }')
  printf '%-10s %8s %12s %8s\n' "8000.$ext" "$depth" "$peak" "$frames"
  rm -f "$work/big.$ext"
done

# The slowest frame the values allow: the largest star dots, every one on the same centre.
slowest=(--set "Dot Shape=Star" --set "Dot Size=1000" --set "Distance Between=Centers"
         --set "Dot Distance X=0" --set "Dot Distance Y=0")
start=$(date +%s%N)
"$bin" render "solid:256x256:#FF4080C0" -o "$work/slowest.png" --quiet "${slowest[@]}"
printf '\n%-10s %12.1f ms\n' slowest "$(awk -v t=$(( $(date +%s%N) - start )) 'BEGIN { print t / 1e6 }')"
