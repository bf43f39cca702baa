#!/bin/bash
# The bench inside the VM (run by vm.sh once the VM's root is up):
#
#   init.sh RESULTS BUILD CASE...
#
# Mounts what the VM's programs expect, brings loopback up, loads mac80211_hwsim, sets up the access points
# (world.sh) and runs each CASE (a path under this folder) in turn, each bounded. Per case it prints
# `PASS NAME` or `FAIL NAME` after the case's own lines, and writes them to RESULTS/summary.txt; the case's
# output is RESULTS/cases/NAME.log. Its status is 0 when every case passed.
set -u
RESULTS=$1
BUILD=$2
shift 2
BENCH=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export RESULTS BUILD BENCH

mountpoint -q /proc || mount -t proc proc /proc
mountpoint -q /sys || mount -t sysfs sysfs /sys
mountpoint -q /dev || mount -t devtmpfs devtmpfs /dev
mountpoint -q /tmp || mount -t tmpfs -o mode=1777 tmpfs /tmp
mkdir -p /dev/pts /dev/shm /run/netns
[ -e /dev/fd ] || ln -s /proc/self/fd /dev/fd
[ -e /dev/stdin ] || ln -s /proc/self/fd/0 /dev/stdin
[ -e /dev/stdout ] || ln -s /proc/self/fd/1 /dev/stdout
[ -e /dev/stderr ] || ln -s /proc/self/fd/2 /dev/stderr
mountpoint -q /dev/pts || mount -t devpts devpts /dev/pts
mountpoint -q /dev/shm || mount -t tmpfs -o mode=1777 tmpfs /dev/shm
ip link set lo up
hostname bench

echo "bench: up after $(cut -d' ' -f1 /proc/uptime) s"
: >"$RESULTS/summary.txt"
mkdir -p "$RESULTS/cases"

CASE=setup
CASE_OUT=$RESULTS/cases/setup
export CASE CASE_OUT
mkdir -p "$CASE_OUT"
# shellcheck source=lib.sh
. "$BENCH/lib.sh"
# shellcheck source=world.sh
. "$BENCH/world.sh"
if ! modprobe mac80211_hwsim radios="$RADIOS" || ! world_setup >"$RESULTS/cases/setup.log" 2>&1; then
  cat "$RESULTS/cases/setup.log"
  echo "FAIL setup" | tee -a "$RESULTS/summary.txt"
  dmesg >"$RESULTS/dmesg.log"
  exit 1
fi
echo "bench: world set up after $(cut -d' ' -f1 /proc/uptime) s"

status=0
for case_file in "$@"; do
  case "$case_file" in /*) ;; *) case_file=$BENCH/$case_file ;; esac
  CASE=$(basename "$case_file" .sh)
  CASE_OUT=$RESULTS/cases/$CASE
  mkdir -p "$CASE_OUT"
  start=$(cut -d' ' -f1 /proc/uptime)
  # Each case in a shell of its own, with the helpers; its status is the number of its failed checks.
  # shellcheck disable=SC2016
  timeout --kill-after=5 "${WLAN_CASE_TIMEOUT:-120}" bash -c '
    . "$BENCH/lib.sh"
    . "$BENCH/world.sh"
    . "$1"
    exit "$((failures > 0 ? 1 : 0))"' case "$case_file" >"$RESULTS/cases/$CASE.log" 2>&1
  rc=$?
  end=$(cut -d' ' -f1 /proc/uptime)
  cat "$RESULTS/cases/$CASE.log"
  seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
  if [ "$rc" -eq 0 ]; then
    echo "PASS $CASE (${seconds} s)" | tee -a "$RESULTS/summary.txt"
  else
    [ "$rc" -eq 124 ] && echo "FAIL $CASE: did not end within ${WLAN_CASE_TIMEOUT:-120} s"
    echo "FAIL $CASE (${seconds} s)" | tee -a "$RESULTS/summary.txt"
    status=1
  fi
done
echo "bench: done after $(cut -d' ' -f1 /proc/uptime) s"
dmesg >"$RESULTS/dmesg.log"
exit "$status"
