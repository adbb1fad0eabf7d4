#!/usr/bin/env bash
# Runs each case of a benchmark program in a process of its own, so that the
# peak memory a case reports is its own and not the largest case's before
# it, and prints one line per case: its time, its floor's time, their ratio,
# the process's peak resident size and the rows the floor wrote (a counter
# a case does not set shows as "-").
# Usage: bench/run-each.sh BINARY [filter]
#   bench/run-each.sh <build>/bench/coupon_registers_bench 'Sale'
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BINARY [filter]" >&2
  exit 2
fi
binary=$1
filter=${2:-.}

mapfile -t cases < <("$binary" --benchmark_list_tests --benchmark_filter="$filter")
if [ ${#cases[@]} -eq 0 ]; then
  echo "$binary has no case matching $filter" >&2
  exit 1
fi

printf '%-56s %10s %10s %7s %8s %8s\n' case time_ms floor_ms ratio peak_MB rows
failed=0
for name in "${cases[@]}"; do
  if ! csv=$("$binary" --benchmark_filter="^${name}\$" --benchmark_format=csv 2>/dev/null); then
    printf '%-56s failed (run it alone to see why)\n' "$name"
    failed=1
    continue
  fi
  # The header names the columns; the counters follow the standard ones.
  printf '%s\n' "$csv" | awk -F, -v name="$name" '
    /^name,/ { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); column[$i] = i }; next }
    column["name"] && NF > 1 {
      t = $column["real_time"]; unit = $column["time_unit"]
      if (unit == "ns") t /= 1e6; else if (unit == "us") t /= 1e3; else if (unit == "s") t *= 1e3
      printf "%-56s %10.1f %10s %7s %8s %8s\n", name, t, pick("floor_ms", "%.1f"), pick("ratio", "%.2f"),
             pick("peak_MB", "%.0f"), pick("rows", "%.0f")
    }
    function pick(counter, form) {
      if (!(counter in column) || $column[counter] == "") return "-"
      return sprintf(form, $column[counter])
    }'
done
exit $failed
