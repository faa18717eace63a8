#!/usr/bin/env bash
# The preview of a 20 s 1280x720 30 fps H.264/AAC file (600 pictures) in the shown main window
# against ffplay showing it at the same size (-x 297 -y 237), both under Xvfb with SDL's dummy
# audio and both timed as whole processes (start-up included) by /usr/bin/time. Paired runs;
# prints the pictures shown, CPU seconds per second of playback, their ratio and the peak
# memory as min / median / max. Usage: bash bench/preview-cpu-memory.sh [runs]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
root=$(pwd)
if [ -z "${ZV_BENCH_IN_XVFB:-}" ]; then
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build >/dev/null
  cmake --build build --target preview_bench >/dev/null
  export ZV_BENCH_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$runs"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clip="$work/clip720p.mp4"
. bench/lib/clip720p.sh
make_clip720p "$clip"
seconds=20
pictures=600
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
mkdir -p "$work/home"

stats() { # min / median / max of the numbers on stdin
  sort -g | awk '{a[NR]=$1} END {printf "%s / %s / %s", a[1], a[int((NR+1)/2)], a[NR]}'
}

: >"$work/window" ; : >"$work/ffplay"
for run in $(seq "$runs"); do
  # The window: pictures painted come from the program itself, CPU and memory from time.
  out=$(cd build/Zavizov && HOME="$work/home" /usr/bin/time -o "$work/w.time" -f "%U %S %M" \
    "$root/build/tests/preview/preview_bench" "$clip" "$seconds" 2>/dev/null | tail -1)
  read -r user sys peak <"$work/w.time"
  painted=$(sed -n 's/.*frames_painted=\([0-9]*\).*/\1/p' <<<"$out")
  echo "$painted $(bc -l <<<"($user+$sys)/$seconds") $peak" >>"$work/window"
  # ffplay: pictures shown are those it did not drop (its status line's fd=).
  /usr/bin/time -o "$work/f.time" -f "%U %S %M" ffplay -hide_banner -loglevel info -autoexit \
    -x 297 -y 237 "$clip" >/dev/null 2>"$work/f.err" </dev/null || true
  read -r user sys peak <"$work/f.time"
  dropped=$(tr '\r' '\n' <"$work/f.err" | sed -n 's/.*fd= *\([0-9]*\).*/\1/p' | tail -1)
  echo "$((pictures - ${dropped:-0})) $(bc -l <<<"($user+$sys)/$seconds") $peak" >>"$work/ffplay"
  echo "run $run: window $(tail -1 "$work/window"); ffplay $(tail -1 "$work/ffplay")  (pictures cpu/s peak_kib)"
done

paste "$work/window" "$work/ffplay" | awk '{printf "%.3f\n", $2 / $5}' >"$work/ratio"
echo "pictures shown of $pictures: window $(cut -d' ' -f1 "$work/window" | stats), ffplay $(cut -d' ' -f1 "$work/ffplay" | stats)"
echo "CPU s per s of playback: window $(cut -d' ' -f2 "$work/window" | xargs printf '%.3f\n' | stats), ffplay $(cut -d' ' -f2 "$work/ffplay" | xargs printf '%.3f\n' | stats)"
echo "CPU ratio window/ffplay (paired): $(stats <"$work/ratio")"
echo "peak memory MiB: window $(cut -d' ' -f3 "$work/window" | awk '{print int($1/1024)}' | stats), ffplay $(cut -d' ' -f3 "$work/ffplay" | awk '{print int($1/1024)}' | stats)"
