#!/usr/bin/env bash
# Conversion by the encoder helper against what a user would run instead: ffmpeg with
# the same arguments (the options the helper passes to ffmpeg for the program's list).
# Paired runs, min / median / max of the wall times and of each pair's ratio.
#   2 s 320x240 clip -> AVI mpeg4/mp3 320x240   a light run: the helper's fixed cost shows
#   20 s 1280x720 -> MP4 H.264/AAC    the program's MP4 arguments
#   20 s 1280x720 -> AVI mpeg4/mp3 320x240
# Usage: bench/zumo08-convert.sh [RUNS] [CASE...]   (CASE: clip2s mp4 avi; run scripts/build.sh first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
helper="$root/build/Zavizov/zumo-08"
runs="${1:-9}"
shift || true
cases=("${@:-clip2s mp4 avi}")
cases=(${cases[*]})
source "$root/bench/lib/paired.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p x264
echo "preset=veryfast" > x264/libx264-veryfast.ffpreset
make_source() {   # NAME SECONDS SIZE
  ffmpeg -hide_banner -nostdin -v error -y -f lavfi -i "testsrc2=s=$3:r=25:d=$2" \
    -f lavfi -i "sine=d=$2:sample_rate=44100" -ac 2 -c:v libx264 -preset ultrafast -c:a aac "$1"
}
make_source clip2s.mp4 2 320x240
make_source source20s.mp4 20 1280x720

mp4_program=(-y -s 1280x720 -b 2000K -r 25 -vcodec libx264 -fpre x264/libx264-veryfast.ffpreset -threads 0
             -acodec libfaac -ar 44100 -ab 128K -ac 2)
mp4_ffmpeg=(-s 1280x720 -r 25 -c:v libx264 -b:v 2000K -fpre x264/libx264-veryfast.ffpreset -threads 0
            -c:a aac -ar 44100 -b:a 128K -ac 2)
avi_program=(-y -aspect 4:3 -s 320x240 -b 768K -r 25 -vcodec mpeg4 -threads 0 -acodec libmp3lame -ar 44100
             -ab 128K -ac 2)
avi_ffmpeg=(-s 320x240 -r 25 -aspect 4:3 -c:v mpeg4 -b:v 768K -threads 0 -c:a libmp3lame -ar 44100 -b:a 128K -ac 2)

for c in "${cases[@]}"; do
  case "$c" in
    clip2s) src=clip2s.mp4; ext=avi; program=("${avi_program[@]}"); direct=("${avi_ffmpeg[@]}")
            title="convert 2 s 320x240 clip -> AVI mpeg4/mp3 320x240" ;;
    mp4)    src=source20s.mp4; ext=mp4; program=("${mp4_program[@]}"); direct=("${mp4_ffmpeg[@]}")
            title="convert 20 s 1280x720 -> MP4 H.264/AAC" ;;
    avi)    src=source20s.mp4; ext=avi; program=("${avi_program[@]}"); direct=("${avi_ffmpeg[@]}")
            title="convert 20 s 1280x720 -> AVI mpeg4/mp3 320x240" ;;
    *) echo "unknown case $c" >&2; exit 2 ;;
  esac
  run_a() { "$helper" -i "$src" "${program[@]}" "helper.$ext"; }
  run_b() { ffmpeg -hide_banner -nostdin -y -i "$src" "${direct[@]}" "direct.$ext"; }
  paired "$title" "$runs" "zumo-08" "ffmpeg"
done
