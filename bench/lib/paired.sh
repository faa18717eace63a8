# Sourced by the encoder helper's benchmarks: paired runs of two commands.
# The caller defines the shell functions run_a and run_b (each runs one command once,
# output discarded); paired NAME RUNS LABEL_A LABEL_B runs them RUNS times in pairs,
# in alternating order so both see the same machine load, and prints the wall times of
# each and the ratio a/b of each pair as min / median / max, and the same for the CPU
# time (user + system of all processes of the command), which load disturbs less.

# "WALL_US CPU_US" of one call, timed by the shell itself (no process reads the clock).
_time_us() {
  local TIMEFORMAT='%3R %3U %3S' t
  t=$( { time "$@" >/dev/null 2>&1; } 2>&1 ) || true
  awk -v t="$t" 'BEGIN {split(t, v, " "); printf "%d %d", v[1] * 1e6, (v[2] + v[3]) * 1e6}'
}

# min / median / max of numbers, each divided by $1, printed with $2 decimals.
_stats() {
  local div=$1 places=$2
  shift 2
  printf '%s\n' "$@" | sort -g | awk -v d="$div" -v p="$places" \
    '{a[NR]=$1/d} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2;
      printf "%.*f / %.*f / %.*f", p, a[1], p, m, p, a[NR]}'
}

paired() {
  local name=$1 runs=$2 label_a=$3 label_b=$4
  local a_wall=() b_wall=() a_cpu=() b_cpu=() wall_ratios=() cpu_ratios=() i ta tb
  run_a >/dev/null 2>&1 || true   # warm the caches
  run_b >/dev/null 2>&1 || true
  for i in $(seq "$runs"); do
    if (( i % 2 )); then
      ta=$(_time_us run_a); tb=$(_time_us run_b)
    else
      tb=$(_time_us run_b); ta=$(_time_us run_a)
    fi
    a_wall+=("${ta% *}"); b_wall+=("${tb% *}"); a_cpu+=("${ta#* }"); b_cpu+=("${tb#* }")
    wall_ratios+=("$(awk -v a="${ta% *}" -v b="${tb% *}" 'BEGIN {printf "%.6f", a / b}')")
    cpu_ratios+=("$(awk -v a="${ta#* }" -v b="${tb#* }" 'BEGIN {printf "%.6f", (b > 0) ? a / b : 0}')")
  done
  echo "$name ($runs paired runs; min / median / max)"
  printf '  %-24s %s ms\n' "$label_a wall:" "$(_stats 1000 1 "${a_wall[@]}")"
  printf '  %-24s %s ms\n' "$label_b wall:" "$(_stats 1000 1 "${b_wall[@]}")"
  printf '  %-24s %s\n' "wall ratio of each pair:" "$(_stats 1 3 "${wall_ratios[@]}")"
  printf '  %-24s %s ms\n' "$label_a CPU:" "$(_stats 1000 1 "${a_cpu[@]}")"
  printf '  %-24s %s ms\n' "$label_b CPU:" "$(_stats 1000 1 "${b_cpu[@]}")"
  printf '  %-24s %s\n' "CPU ratio of each pair:" "$(_stats 1 3 "${cpu_ratios[@]}")"
}
