#!/usr/bin/env bash
# Adding 200 generated files into the main window against 200 bare "zumo-08 -i" runs.
# Usage: bench/adding-files.sh [COUNT]   (run scripts/build.sh first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
count="${1:-200}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/files"
ffmpeg -hide_banner -nostdin -v error -y -f lavfi -i testsrc=size=320x240:rate=25:duration=2 \
  -f lavfi -i sine=duration=2 -c:v mpeg4 -c:a libmp3lame -shortest "$work/clip.avi"
for i in $(seq -w 1 "$count"); do cp "$work/clip.avi" "$work/files/clip$i.avi"; done
cd "$work"
QT_QPA_PLATFORM=offscreen SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$root/build/tests/adding/adding-bench" "$root/build/Zavizov/zumo-08" "$work/files"
