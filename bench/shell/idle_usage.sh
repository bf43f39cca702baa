#!/usr/bin/env bash
# The running utility on its Status page: processor time over a minute of real time and resident memory,
# each beside its limit (0.1 % of one core, 60 MB). Runs the real program on its real-time loop, offscreen,
# on the embedded simulated card.
#   bench/shell/idle_usage.sh [path/to/wlanutil] [seconds]
set -euo pipefail
program=${1:-build/run/programs/wlanutil/wlanutil}
seconds=${2:-60}
warmup=5
folder=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$folder"' EXIT

QT_QPA_PLATFORM=offscreen "$program" --store "$folder/registry.db" >"$folder/out" 2>&1 &
pid=$!
sleep "$warmup"
ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
start=$(cpu)
sleep "$seconds"
end=$(cpu)
rss_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
hwm_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")

awk -v used="$((end - start))" -v ticks="$ticks" -v secs="$seconds" -v rss="$rss_kb" -v hwm="$hwm_kb" 'BEGIN {
  cpu = 100 * used / ticks / secs
  printf "processor over %d s on the Status page: %.3f %% of one core (limit 0.1 %%, %.0f%% of it)\n", secs, cpu, cpu / 0.1 * 100
  printf "resident memory: %.1f MB now, %.1f MB at most (limit 60 MB, %.0f%% of it)\n", rss / 1024, hwm / 1024, hwm / 1024 / 60 * 100
}'
