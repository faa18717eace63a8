#!/usr/bin/env bash
# Conversion overhead of the encoder helper: wall time of zumo-08 converting a 20 s
# 1280x720 H.264 source to MP4 (H.264/AAC) against the equivalent direct ffmpeg
# command, median of several runs, as a ratio.
# Usage: bench/zumo08-convert.sh [RUNS]   (run scripts/build.sh first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
helper="$root/build/Zavizov/zumo-08"
runs="${1:-9}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p x264
echo "preset=veryfast" > x264/libx264-veryfast.ffpreset
ffmpeg -hide_banner -nostdin -v error -y -f lavfi -i testsrc2=s=1280x720:r=25:d=20 \
  -f lavfi -i sine=d=20:sample_rate=44100 -ac 2 -c:v libx264 -preset ultrafast -c:a aac source.mp4

# Wall time in milliseconds of one command.
wall_ms() {
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000000 ))
}
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]/1000}'; }

# The two commands take turns so that both see the same machine load.
helper_times=()
ffmpeg_times=()
for _ in $(seq "$runs"); do
  helper_times+=("$(wall_ms "$helper" -i source.mp4 -y -s 1280x720 -b 2000K -r 25 -vcodec libx264 \
    -fpre x264/libx264-veryfast.ffpreset -threads 0 -acodec libfaac -ar 44100 -ab 128K -ac 2 helper.mp4)")
  ffmpeg_times+=("$(wall_ms ffmpeg -hide_banner -nostdin -y -i source.mp4 -s 1280x720 -r 25 -c:v libx264 \
    -b:v 2000K -fpre x264/libx264-veryfast.ffpreset -threads 0 -c:a aac -ar 44100 -b:a 128K -ac 2 direct.mp4)")
done
helper_s=$(median "${helper_times[@]}")
ffmpeg_s=$(median "${ffmpeg_times[@]}")
echo "source:          20 s 1280x720 H.264/AAC"
echo "runs:            $runs"
echo "zumo-08:         ${helper_s} s (median)"
echo "ffmpeg direct:   ${ffmpeg_s} s (median)"
awk -v a="$helper_s" -v b="$ffmpeg_s" 'BEGIN {printf "ratio:           %.3f (target at most 1.05)\n", a / b}'
