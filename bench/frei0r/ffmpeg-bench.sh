#!/usr/bin/env bash
# Frames per second of ffmpeg decoding testsrc2 into a filter and writing nothing (-f null):
# the frei0r plug-in (frei0r=dotscreen) with default values and with a dense grid, frei0r's own
# colour halftone (frei0r=colorhalftone) and the pipeline without a filter (testsrc2 turned into
# RGBA, as the frei0r filter needs it), at 1920x1080 and 3840x2160. Then the plug-in's cost per
# frame over the unfiltered pipeline beside frame_bench's frame time of the same workload.
#   usage: bench/frei0r/ffmpeg-bench.sh [BUILD_DIR]      (default: build)
set -euo pipefail

build=${1:-build}
plugin="$build/lib/frei0r-1/dotscreen.so"
frame_bench="$build/bin/frame_bench"
for needed in "$plugin" "$frame_bench"; do
  if [ ! -e "$needed" ]; then
    echo "ffmpeg-bench: no $needed (build the tree first: make build)" >&2
    exit 1
  fi
done
if ! ls /usr/lib/frei0r-1/colorhalftone.so > /dev/null 2>&1; then
  echo "ffmpeg-bench: no frei0r colour halftone (install frei0r-plugins: make deps)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The plug-in's folder first; frei0r's own plug-ins after it.
export FREI0R_PATH="$(cd "$(dirname "$plugin")" && pwd):/usr/lib/frei0r-1"

# The dense grid of frame_bench's dense4k and render-bench's dense run.
cat > "$work/dense.json" << 'JSON'
{"values": {"Dot Size": 6, "Dot Distance X": 2, "Dot Distance Y": 2, "Size": 0.3,
            "Opacity": 0.3, "Enable Effector 1": true, "Effect Map 1": "Radial"}}
JSON

# Seconds of one ffmpeg run over `frames` frames of SIZE through the filter graph.
seconds() {
  local size=$1 frames=$2 graph=$3
  local start end
  start=$(date +%s.%N)
  ffmpeg -v error -nostdin -f lavfi -i "testsrc2=s=$size:r=30" -frames:v "$frames" \
    -vf "$graph" -f null - < /dev/null
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ printf "%.6f", $2 - $1 }'
}

# Frames per second once running: the frames a second run of twice as many adds over the
# time it adds, so ffmpeg's start and the loading of the plug-ins are left out. The best of
# three such pairs, as other work on the machine only ever slows a run down.
fps() {
  local once twice best=0 rate
  for _ in 1 2 3; do
    once=$(seconds "$1" "$2" "$3")
    twice=$(seconds "$1" $(($2 * 2)) "$3")
    rate=$(echo "$2 $once $twice" | awk '{ d = $3 - $2; printf "%.2f", (d > 0 ? $1 / d : 0) }')
    best=$(echo "$best $rate" | awk '{ print ($2 > $1) ? $2 : $1 }')
  done
  echo "$best"
}

# frame_bench's frame time of a workload at 8 bits: the fastest of the thread counts it tries.
bench_ms() {
  "$frame_bench" --only "$1" --depth 8 |
    awk '/^frame / { sub("frame_ms=", "", $5); ms = $5 + 0; if (best == "" || ms < best) best = ms }
         END { print best }'
}

printf '%-10s %-9s %12s %12s %12s %10s %10s %14s\n' size workload dotscreen_fps \
  halftone_fps none_fps x_halftone cost_ms frame_bench_ms
row() {
  local size=$1 label=$2 preset=$3 frames=$4 halftone_frames=$5 workload=$6
  local graph="frei0r=filter_name=dotscreen"
  [ -n "$preset" ] && graph="$graph:filter_params=$preset"
  local dot half none
  dot=$(fps "$size" "$frames" "$graph")
  half=$(fps "$size" "$halftone_frames" "frei0r=colorhalftone")
  none=$(fps "$size" "$frames" "format=rgba")
  local ms="-"
  [ -n "$workload" ] && ms=$(bench_ms "$workload")
  echo "$size $label $dot $half $none $ms" | awk '{
    cost = 1000 / $3 - 1000 / $5
    printf "%-10s %-9s %12.2f %12.2f %12.2f %10.1f %10.2f %14s\n", $1, $2, $3, $4, $5, $3 / $4, cost, $6
  }'
}

row 1920x1080 default "" 120 10 default1080
row 1920x1080 dense "$work/dense.json" 60 10 ""
row 3840x2160 default "" 60 4 default4k
row 3840x2160 dense "$work/dense.json" 20 4 dense4k
echo "x_halftone: dotscreen_fps / halftone_fps; cost_ms: the plug-in's time per frame over the"
echo "unfiltered pipeline; frame_bench_ms: the same workload's whole frame through libpfhost, the"
echo "fastest of frame_bench's thread counts (the plug-in draws each frame with $(nproc) threads)"
