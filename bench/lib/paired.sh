# Sourced by the encoder helper's benchmarks: paired runs of two commands.
# The caller defines the shell functions run_a and run_b (each runs one command once,
# output discarded); paired NAME RUNS LABEL_A LABEL_B runs them RUNS times in pairs,
# in alternating order so both see the same machine load, and prints the wall times of
# each and the ratio a/b of each pair as min / median / max.

# Wall time of one call, in microseconds, without starting a process to read the clock.
_wall_us() {
  local t0=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || true
  local t1=$EPOCHREALTIME
  echo $(( (${t1/./} - ${t0/./}) ))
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
  local a_times=() b_times=() ratios=() i ta tb
  run_a >/dev/null 2>&1 || true   # warm the caches
  run_b >/dev/null 2>&1 || true
  for i in $(seq "$runs"); do
    if (( i % 2 )); then
      ta=$(_wall_us run_a); tb=$(_wall_us run_b)
    else
      tb=$(_wall_us run_b); ta=$(_wall_us run_a)
    fi
    a_times+=("$ta"); b_times+=("$tb")
    ratios+=("$(awk -v a="$ta" -v b="$tb" 'BEGIN {printf "%.6f", a / b}')")
  done
  echo "$name ($runs paired runs; min / median / max)"
  printf '  %-22s %s ms\n' "$label_a:" "$(_stats 1000 1 "${a_times[@]}")"
  printf '  %-22s %s ms\n' "$label_b:" "$(_stats 1000 1 "${b_times[@]}")"
  printf '  %-22s %s\n' "ratio of each pair:" "$(_stats 1 3 "${ratios[@]}")"
}
