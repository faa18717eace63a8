#!/usr/bin/env bash
# CPU seconds that the shown main window uses while it sits idle for 10 s with an empty list,
# read from /proc/PID/stat (user + system time) under Xvfb; also the X server's share.
# min / median / max over the runs. Usage: bash bench/idle-cpu.sh [runs]   (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}

if [ -z "${DISPLAY:-}" ]; then
  bash scripts/build.sh >/dev/null
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$runs"
fi

export TMPDIR="$PWD/build/bench-idle-tmp"
mkdir -p "$TMPDIR"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home"
cd build/Zavizov
ticks=$(getconf CLK_TCK)

cpu_ticks() { # user + system ticks of a process
  awk '{print $14 + $15}' "/proc/$1/stat"
}
xserver=$(pgrep -x Xvfb -P "$PPID" || true) # the X server that xvfb-run started for us

results=()
for _ in $(seq "$runs"); do
  ./Zavizov >/dev/null 2>&1 &
  pid=$!
  # Shown and settled: the start-up check and the first paints are over.
  until xwininfo -root -tree 2>/dev/null | grep -q '"Zavizov".*860x600'; do sleep 0.1; done
  sleep 3
  before=$(cpu_ticks "$pid")
  xbefore=$([ -n "$xserver" ] && cpu_ticks "$xserver" || echo 0)
  sleep 10
  after=$(cpu_ticks "$pid")
  xafter=$([ -n "$xserver" ] && cpu_ticks "$xserver" || echo 0)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  results+=("$(bc -l <<<"($after - $before) / $ticks") $(bc -l <<<"($xafter - $xbefore) / $ticks")")
done
stats() { sort -g | awk '{a[NR]=$1} END {printf "%.3f / %.3f / %.3f", a[1], a[int((NR+1)/2)], a[NR]}'; }
echo "idle window, CPU s per 10 s (min / median / max over $runs runs): $(printf '%s\n' "${results[@]}" | cut -d' ' -f1 | stats)"
echo "X server meanwhile: $(printf '%s\n' "${results[@]}" | cut -d' ' -f2 | stats)"
