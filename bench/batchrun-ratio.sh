#!/usr/bin/env bash
# Ten 5-second 1280x720 clips converted to MP4 (H.264/AAC) by the encoder helper:
# once as one batch of the main window (batchrun-bench: an offscreen window, rows
# as the adding of files makes them, Convert, until the batch has ended) and once
# directly, one run after another.
# Prints the median wall times and their ratio (target at most 1.10).
# Usage: bench/batchrun-ratio.sh [RUNS] [ENCODER]   (default encoder: build/Zavizov/zumo-08)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-3}"
encoder="$(realpath "${2:-$root/build/Zavizov/zumo-08}")"
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target batchrun-bench >/dev/null
runner="$root/build/tests/batchrun/batchrun-bench"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p x264 clips batch direct
echo "preset=veryfast" > x264/libx264-veryfast.ffpreset
for i in $(seq -w 1 10); do
  ffmpeg -hide_banner -nostdin -v error -y -f lavfi -i "testsrc2=s=1280x720:r=25:d=5" \
    -f lavfi -i "sine=f=$((300 + 10#$i * 40)):d=5:sample_rate=44100" -ac 2 \
    -c:v libx264 -preset ultrafast -c:a aac "clips/clip$i.mp4"
done
sources=(clips/*.mp4)

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]/1000}'; }

batch_times=()
direct_times=()
for _ in $(seq "$runs"); do
  t0=$(now_ms)
  HOME="$work/home" QT_QPA_PLATFORM=offscreen SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$runner" "$encoder" "$work/batch" "${sources[@]/#/$work/}" >/dev/null 2>&1
  batch_times+=($(( $(now_ms) - t0 )))

  t0=$(now_ms)
  for source in "${sources[@]}"; do
    name=$(basename "$source" .mp4)
    "$encoder" -i "$work/$source" -y -s 1280x720 -b 2000K -r 25 -vcodec libx264 \
      -fpre x264/libx264-veryfast.ffpreset -threads 0 -acodec libfaac -ar 44100 -ab 128K \
      -ac 2 "$work/direct/$name.mp4" >/dev/null 2>&1
  done
  direct_times+=($(( $(now_ms) - t0 )))
done
for f in batch/*.mp4; do
  ffprobe -v error -show_entries format=duration -of csv=p=0 "$f" >/dev/null
done
batch_s=$(median "${batch_times[@]}")
direct_s=$(median "${direct_times[@]}")
echo "clips:           10 x 5 s 1280x720 H.264/AAC -> MP4 H.264/AAC"
echo "runs:            $runs"
echo "batch:           ${batch_s} s (median)"
echo "direct:          ${direct_s} s (median)"
awk -v a="$batch_s" -v b="$direct_s" 'BEGIN {printf "ratio:           %.3f (target at most 1.10)\n", a / b}'
