#!/usr/bin/env bash
# Adding files through the shown main window (a real X server, Xvfb): 50, 200 and
# 800 files of distinct names, and 800 files that share one name (each in a folder
# of its own, so every output name needs a number). Prints min / median / max ms
# per file over RUNS operations, each in a fresh window. Goal: at most 20 ms per file.
# Usage: bench/adding-files.sh [RUNS] [HELPER]   (run scripts/build.sh first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-3}"
helper="$(realpath "${2:-$root/build/Zavizov/zumo-08}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ffmpeg -hide_banner -nostdin -v error -y -f lavfi -i testsrc=size=320x240:rate=25:duration=2 \
  -f lavfi -i sine=duration=2 -c:v mpeg4 -c:a libmp3lame -shortest "$work/clip.avi"
sets=()
for count in 50 200 800; do
  mkdir "$work/distinct-$count"
  for i in $(seq -w 1 "$count"); do ln "$work/clip.avi" "$work/distinct-$count/clip$i.avi"; done
  sets+=("$work/distinct-$count")
done
mkdir "$work/shared-name-800"
for i in $(seq -w 1 800); do
  mkdir "$work/shared-name-800/$i"
  ln "$work/clip.avi" "$work/shared-name-800/$i/clip.avi"
done
sets+=("$work/shared-name-800")
cd "$work"
echo "helper: $helper"
echo "runs:   $runs (min / median / max)"
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
  "$root/build/tests/adding/adding-bench" "$helper" "$runs" "${sets[@]}"
