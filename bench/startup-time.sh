#!/usr/bin/env bash
# Start to shown main window, timed by the window's first map on the X display (not by
# polling), in paired runs against a bare Qt window of the same size built here with the
# same compiler and Qt. Prints min / median / max of each, of each pair's difference, and of
# Zavizov's time without the start-up check's deliberate pacing (one wait of 20 ms per checked item, and one more).
# Usage: bash bench/startup-time.sh [runs]   (run scripts/build.sh first; uses its own Xvfb)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-15}
program_dir="$root/build/Zavizov"
[ -x "$program_dir/Zavizov" ] || { echo "build first: bash scripts/build.sh" >&2; exit 1; }

if [ -z "${BENCH_STARTUP_IN_XVFB:-}" ]; then
  export BENCH_STARTUP_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$runs"
fi

tools="$root/build/bench-startup"
mkdir -p "$tools"
gcc -O2 -o "$tools/mapwait" "$root/bench/startup/mapwait.c" -lX11
g++ -O2 -std=c++17 -fPIC -o "$tools/barewindow" "$root/bench/startup/barewindow.cpp" \
  $(pkg-config --cflags --libs Qt5Widgets)

# A temporary folder of the benchmark's own keeps its starts apart from a Zavizov already
# running on this machine (the single-instance segment is keyed on a file there); the
# documents folders go to a temporary home; the settings file of the program folder is
# put back as it was.
export TMPDIR="$root/build/bench-startup/tmp"
mkdir -p "$TMPDIR"
home=$(mktemp -d)
settings="$program_dir/nowfolder.ini"
saved=""
if [ -e "$settings" ]; then saved="$home/nowfolder.ini.saved"; cp -p "$settings" "$saved"; fi
restore() {
  if [ -n "$saved" ]; then cp -p "$saved" "$settings"; else rm -f "$settings"; fi
  rm -rf "$home"
}
trap restore EXIT
cd "$program_dir"

pacing_ms=$(( (15 + 1) * 20 ))
shown() { HOME="$home" "$tools/mapwait" 860 600 20 "$@" 2>/dev/null; }
run_a() { shown ./Zavizov; }
run_b() { shown "$tools/barewindow"; }

source "$root/bench/lib/paired.sh"
stats() { echo "$(_stats 1 0 "$@") ms"; }

run_a >/dev/null; run_b >/dev/null   # warm the caches
a=(); b=(); diff=(); bare=()
for i in $(seq "$runs"); do
  if (( i % 2 )); then ta=$(run_a); tb=$(run_b); else tb=$(run_b); ta=$(run_a); fi
  a+=("$ta"); b+=("$tb")
  diff+=("$(awk -v a="$ta" -v b="$tb" 'BEGIN {print a - b}')")
  bare+=("$(awk -v a="$ta" -v p="$pacing_ms" 'BEGIN {print a - p}')")
done
echo "start to shown main window ($runs paired runs; min / median / max)"
printf '  %-34s %s\n' "Zavizov:" "$(stats "${a[@]}")"
printf '  %-34s %s\n' "bare Qt window:" "$(stats "${b[@]}")"
printf '  %-34s %s\n' "Zavizov - bare, each pair:" "$(stats "${diff[@]}")"
printf '  %-34s %s\n' "Zavizov without the ${pacing_ms} ms pacing:" "$(stats "${bare[@]}")"
