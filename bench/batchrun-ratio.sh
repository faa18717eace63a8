#!/usr/bin/env bash
# Ten 5-second 1280x720 clips converted to MP4 (H.264/AAC), as paired runs: once as
# one batch of the main window (batchrun-bench: an offscreen window, rows as the
# adding of files makes them, Convert, until the batch has ended) and once by
# ffmpeg, one clip after another, with the arguments the encoder helper gives it
# for the same rows. The order within a pair alternates.
# Prints min / median / max of both wall times and of the ratio batch / ffmpeg
# per pair (goal: at most 1.05).
# Usage: bench/batchrun-ratio.sh [RUNS] [ENCODER]   (default encoder: build/Zavizov/zumo-08)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
encoder="$(realpath "${2:-$root/build/Zavizov/zumo-08}")"
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target batchrun-bench zumo-08 >/dev/null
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
stats() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {printf "%.3f / %.3f / %.3f", a[1], a[int((NR+1)/2)], a[NR]}'; }

run_batch() {
  rm -f batch/*.mp4
  local t0; t0=$(now_ms)
  HOME="$work/home" QT_QPA_PLATFORM=offscreen SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$runner" "$encoder" "$work/batch" "${sources[@]/#/$work/}" >/dev/null 2>&1
  echo $(( $(now_ms) - t0 ))
}
# What the helper runs for each row: ffmpeg with these options (its own progress
# pipe left out).
run_ffmpeg() {
  rm -f direct/*.mp4
  local t0; t0=$(now_ms)
  for source in "${sources[@]}"; do
    ffmpeg -hide_banner -nostdin -nostats -loglevel info -y -i "$work/$source" -s 1280x720 \
      -r 25 -c:v libx264 -b:v 2000K -fpre x264/libx264-veryfast.ffpreset -threads 0 \
      -c:a aac -ar 44100 -b:a 128K -ac 2 "$work/direct/$(basename "$source")" >/dev/null 2>&1
  done
  echo $(( $(now_ms) - t0 ))
}

batch_s=(); ffmpeg_s=(); ratios=()
for i in $(seq "$runs"); do
  if (( i % 2 )); then b=$(run_batch); f=$(run_ffmpeg); else f=$(run_ffmpeg); b=$(run_batch); fi
  batch_s+=("$(awk -v x="$b" 'BEGIN {print x / 1000}')")
  ffmpeg_s+=("$(awk -v x="$f" 'BEGIN {print x / 1000}')")
  ratios+=("$(awk -v a="$b" -v c="$f" 'BEGIN {print a / c}')")
done
[ "$(ls batch/*.mp4 | wc -l)" = 10 ] || { echo "the batch did not write its 10 outputs" >&2; exit 1; }
echo "clips:              10 x 5 s 1280x720 H.264/AAC -> MP4 H.264/AAC"
echo "paired runs:        $runs (min / median / max)"
echo "batch (window):     $(stats "${batch_s[@]}") s"
echo "ffmpeg, in a row:   $(stats "${ffmpeg_s[@]}") s"
echo "ratio batch/ffmpeg: $(stats "${ratios[@]}") (goal at most 1.05)"
