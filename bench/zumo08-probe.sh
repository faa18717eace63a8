#!/usr/bin/env bash
# Probe speed of the encoder helper: whole-process wall time of "zumo-08 -i FILE"
# against "ffmpeg -i FILE" on the same file, median of several runs, as a ratio.
# Usage: bench/zumo08-probe.sh [FILE] [RUNS]   (builds nothing; run scripts/build.sh first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
helper="$root/build/Zavizov/zumo-08"
runs="${2:-21}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
file="${1:-}"
if [ -z "$file" ]; then
  file="$work/probe.mp4"
  ffmpeg -hide_banner -nostdin -v error -y -f lavfi -i testsrc2=s=1280x720:r=25:d=20 \
    -f lavfi -i sine=d=20 -c:v libx264 -preset ultrafast -c:a aac "$file"
fi

# Wall time in microseconds of one command.
wall_us() {
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000 ))
}
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {printf "%.2f", a[int((NR+1)/2)]/1000}'; }

wall_us "$helper" -i "$file" >/dev/null   # warm the caches
wall_us ffmpeg -hide_banner -nostdin -i "$file" >/dev/null
# The two commands take turns so that both see the same machine load.
helper_times=()
ffmpeg_times=()
for _ in $(seq "$runs"); do
  helper_times+=("$(wall_us "$helper" -i "$file")")
  ffmpeg_times+=("$(wall_us ffmpeg -hide_banner -nostdin -i "$file")")
done
helper_ms=$(median "${helper_times[@]}")
ffmpeg_ms=$(median "${ffmpeg_times[@]}")
echo "file:            $file"
echo "runs:            $runs"
echo "zumo-08 -i:      ${helper_ms} ms (median)"
echo "ffmpeg -i:       ${ffmpeg_ms} ms (median)"
awk -v a="$helper_ms" -v b="$ffmpeg_ms" 'BEGIN {printf "ratio:           %.2f (target at most 0.5)\n", a / b}'
