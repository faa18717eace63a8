#!/usr/bin/env bash
# The preview of a 20 s 1280x720 30 fps H.264/AAC file inside the shown main window (under
# Xvfb, SDL's dummy audio) against ffplay on the same display: CPU seconds per second of
# playback as a ratio, and the peak memory of each. Prints the figures; run on an idle machine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
cmake -S . -B build -G Ninja >/dev/null
cmake --build build >/dev/null
cmake --build build --target preview_bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clip="$work/clip720p.mp4"
. bench/lib/clip720p.sh
make_clip720p "$clip"

export SDL_AUDIODRIVER=dummy
mkdir -p "$work/home"
window=$(cd build/Zavizov && HOME="$work/home" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/tests/preview/preview_bench" "$clip" 2>/dev/null | tail -1)
echo "window: $window"
window_cpu=$(sed -n 's/.*cpu_per_playback_s=\([0-9.]*\).*/\1/p' <<<"$window")
window_peak=$(sed -n 's/.*peak_kib=\([0-9]*\).*/\1/p' <<<"$window")

# Timed inside the X session, so that only ffplay's own CPU and memory count (not Xvfb's),
# as for the window above.
xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/time -o "$work/ffplay.time" \
  -f "ffplay_cpu_s=%U+%S wall_s=%e peak_kib=%M" ffplay -hide_banner -loglevel error -autoexit "$clip" \
  >/dev/null 2>&1
ffplay_out=$(tail -1 "$work/ffplay.time")
echo "ffplay: $ffplay_out"
ffplay_cpu=$(sed -n 's/.*ffplay_cpu_s=\([0-9.+]*\) wall_s=\([0-9.]*\).*/(\1)\/\2/p' <<<"$ffplay_out" | bc -l)
ffplay_peak=$(sed -n 's/.*peak_kib=\([0-9]*\).*/\1/p' <<<"$ffplay_out")
printf 'ffplay cpu_per_playback_s=%.3f\n' "$ffplay_cpu"
printf 'ratio window/ffplay cpu=%.2f (target <= 1.5)\n' "$(bc -l <<<"$window_cpu/$ffplay_cpu")"
printf 'peak memory: window %d MiB, ffplay %d MiB, difference %d MiB (target <= 80)\n' \
  $((window_peak / 1024)) $((ffplay_peak / 1024)) $(((window_peak - ffplay_peak) / 1024))
