#!/usr/bin/env bash
# Prints the time from starting Zavizov to its main window being shown, median of
# several runs, with the start-up check's deliberate pacing reported apart.
# Usage: bash bench/startup-time.sh [runs]   (builds first; uses Xvfb when no display)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}

if [ -z "${DISPLAY:-}" ]; then
  bash scripts/build.sh >/dev/null
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$runs"
fi

program_dir="$PWD/build/Zavizov"
# A temporary folder of the benchmark's own keeps its starts apart from a Zavizov
# already running on this machine; it stays, so the next run clears the segment
# that the last stopped start leaves behind.
export TMPDIR="$PWD/build/bench-startup-tmp"
mkdir -p "$TMPDIR"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cd "$program_dir"

# The check waits 20 ms before each of its 14 items and once after the last.
pacing_ms=$(( (14 + 1) * 20 ))

shown_ms() {
  local start now id
  last_ms=0
  start=$(date +%s%N)
  HOME="$home" ./Zavizov >/dev/null 2>&1 &
  local pid=$!
  while :; do
    id=$(xwininfo -root -tree 2>/dev/null | awk '/"Zavizov".*860x600/ && !found {print $1; found=1}')
    if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q IsViewable; then
      now=$(date +%s%N)
      break
    fi
    if ! kill -0 "$pid" 2>/dev/null; then echo "Zavizov ended before showing its window" >&2; exit 1; fi
    sleep 0.005
  done
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  last_ms=$(( (now - start) / 1000000 ))
}

times=()
for _ in $(seq "$runs"); do shown_ms; times+=("$last_ms"); done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
echo "start to shown main window: median ${median} ms over ${runs} runs (all: ${times[*]})"
echo "of which the check's deliberate pacing: ${pacing_ms} ms (15 waits of 20 ms)"
echo "without the pacing: $(( median - pacing_ms )) ms"
