#!/usr/bin/env bash
# Time from starting Zavizov to the first map of its main window (860x600), taken from the X
# server's own MapNotify event (xev listening on the root window), not by polling; the
# start-up check's deliberate pacing is reported apart. Also prints the time the dynamic
# loader takes at process start. min / median / max over the runs.
# Usage: bash bench/startup-time.sh [runs]   (default 9; builds first; uses Xvfb without a display)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}

if [ -z "${DISPLAY:-}" ]; then
  bash scripts/build.sh >/dev/null
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$runs"
fi

program_dir="$PWD/build/Zavizov"
# A temporary folder of the benchmark's own keeps its starts apart from a Zavizov already
# running on this machine.
export TMPDIR="$PWD/build/bench-startup-tmp"
mkdir -p "$TMPDIR"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home"
cd "$program_dir"

# The check waits 20 ms before each of its 14 items and once after the last.
pacing_ms=$(( (14 + 1) * 20 ))

python3 - "$runs" <<'EOF'
import os, re, signal, subprocess, sys, time

runs = int(sys.argv[1])

def one_start():
    xev = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                           stdout=subprocess.PIPE, text=True, bufsize=1)
    time.sleep(0.3)  # xev has selected its events
    started = time.monotonic_ns()
    program = subprocess.Popen(["./Zavizov"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    sizes = {}
    shown = None
    for line in xev.stdout:
        m = re.search(r"window (0x[0-9a-f]+), \(-?\d+,-?\d+\), width (\d+), height (\d+)", line)
        if m:
            sizes[m.group(1)] = (int(m.group(2)), int(m.group(3)))
            continue
        m = re.search(r"MapNotify event.*window (0x[0-9a-f]+)", line)
        if m and sizes.get(m.group(1)) == (860, 600):
            shown = time.monotonic_ns()
            break
        if program.poll() is not None:
            break
    xev.kill()
    xev.wait()
    program.send_signal(signal.SIGTERM)
    program.wait()
    if shown is None:
        sys.exit("Zavizov ended before showing its main window")
    return (shown - started) / 1e6

times = sorted(one_start() for _ in range(runs))
print("start to first map of the main window, ms (min / median / max over %d runs): %.0f / %.0f / %.0f"
      % (runs, times[0], times[len(times) // 2], times[-1]))
EOF
echo "of which the check's deliberate pacing: ${pacing_ms} ms (15 waits of 20 ms)"
# The dynamic loader's share: every shared object of the program is loaded and relocated
# before main runs.
loader=$(LD_DEBUG=statistics ./Zavizov --version-that-does-not-exist 2>&1 >/dev/null &
  pid=$!; sleep 3; kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null)
echo "dynamic loader at start: $(grep -m1 'total startup time' <<<"$loader" | sed 's/.*: *//') ($(grep -m1 'number of relocations:' <<<"$loader" | sed 's/.*: *//') relocations, $(ldd ./Zavizov | wc -l) shared objects linked)"
