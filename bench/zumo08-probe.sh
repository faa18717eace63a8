#!/usr/bin/env bash
# Probing by the encoder helper against what a user would run instead:
# "zumo-08 -i FILE" against "ffmpeg -i FILE", whole processes, paired runs, min / median /
# max of the wall times and of each pair's ratio. Then many files in one run
# ("zumo-08 -i A -i B ...") against one "zumo-08 -i" per file.
# Usage: bench/zumo08-probe.sh [FILE] [RUNS]   (builds nothing; run scripts/build.sh first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
helper="$root/build/Zavizov/zumo-08"
runs="${2:-21}"
source "$root/bench/lib/paired.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
file="${1:-}"
if [ -z "$file" ]; then
  file="$work/probe.mp4"
  ffmpeg -hide_banner -nostdin -v error -y -f lavfi -i testsrc2=s=1280x720:r=25:d=20 \
    -f lavfi -i sine=d=20 -c:v libx264 -preset ultrafast -c:a aac "$file"
fi
echo "file: $file"

run_a() { "$helper" -i "$file"; }
run_b() { ffmpeg -hide_banner -nostdin -i "$file"; }
paired "probe one file" "$runs" "zumo-08 -i" "ffmpeg -i"

set_args=()
for _ in $(seq 32); do set_args+=(-i "$file"); done
run_a() { "$helper" "${set_args[@]}"; }
run_b() { for _ in $(seq 32); do "$helper" -i "$file"; done; }
paired "probe 32 files" "$(( (runs + 3) / 4 ))" "one run of 32" "32 runs of one"
