#!/usr/bin/env bash
# CPU seconds per second of playback of a 20 s 1280x720 30 fps H.264/AAC file: the preview
# engine (frame image on, SDL dummy video) against ffplay under Xvfb, and the engine's
# dropped pictures. Prints the figures; run on an idle machine.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target engine_bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clip="$work/clip720p.mp4"
. bench/lib/clip720p.sh
make_clip720p "$clip"

export SDL_AUDIODRIVER=dummy
engine=$(SDL_VIDEODRIVER=dummy QT_QPA_PLATFORM=offscreen build/tests/engine/engine_bench "$clip" 2>/dev/null)
echo "engine: $engine"
# The same pictures without sound: drops here would come from decoding load, not from the
# audio-master catch-up (the dummy audio driver paces whole milliseconds, so its clock runs
# slightly fast and the video is caught up by dropping a picture now and then).
ffmpeg -hide_banner -loglevel error -y -i "$clip" -an -c copy "$work/video-only.mp4"
echo "engine, video only: $(SDL_VIDEODRIVER=dummy build/tests/engine/engine_bench "$work/video-only.mp4" 2>/dev/null)"
engine_cpu=$(sed -n 's/.*cpu_per_playback_s=\([0-9.]*\).*/\1/p' <<<"$engine")

/usr/bin/time -o "$work/ffplay.time" -f "ffplay_cpu_s=%U+%S wall_s=%e" \
  xvfb-run -a ffplay -hide_banner -loglevel error -autoexit "$clip" >/dev/null 2>&1
ffplay_out=$(tail -1 "$work/ffplay.time")
echo "ffplay: $ffplay_out"
ffplay_cpu=$(sed -n 's/.*ffplay_cpu_s=\([0-9.+]*\) wall_s=\([0-9.]*\).*/(\1)\/\2/p' <<<"$ffplay_out" | bc -l)
printf 'ffplay cpu_per_playback_s=%.3f\n' "$ffplay_cpu"
printf 'ratio engine/ffplay=%.2f (target <= 1.5)\n' "$(bc -l <<<"$engine_cpu/$ffplay_cpu")"
