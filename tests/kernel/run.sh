#!/usr/bin/env bash
# The real-kernel bench: boots Debian's kernel once under QEMU (vm.sh) with mac80211_hwsim radios and hostapd
# access points, runs the cases in it against the programs of BUILD_DIR, then replays the recordings made in
# the VM with the host's wlanctl and compares.
#
#   run.sh [--pending] [--repeat N] BUILD_DIR [CASE...]
#
# CASE is a case's file name with or without its number and .sh (`survey`, `01-survey`); without any, every
# case of cases/ runs (and of pending/ too with --pending). --repeat N boots N times in a row (a campaign) and
# counts every run. The results are in BUILD_DIR/kernel-bench/ (WLAN_BENCH_RESULTS). It prints a line per
# case, then `N passed, M failed`, and exits 1 on any failure; 77 (a skip) when the host lacks what the VM
# needs.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
pending=0
repeat=${WLAN_BENCH_REPEAT:-1}
while [ $# -gt 0 ]; do
  case "$1" in
    --pending) pending=1 ;;
    --repeat) repeat=$2; shift ;;
    -h | --help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) break ;;
  esac
  shift
done
if [ $# -lt 1 ]; then
  echo "usage: run.sh [--pending] [--repeat N] BUILD_DIR [CASE...]" >&2
  exit 2
fi
build=$(cd "$1" && pwd) || exit 2
shift
wlanctl=$build/programs/wlanctl/wlanctl
for program in programs/wlanctl/wlanctl programs/wlan-driverd/wlan-driverd programs/wlanutil/wlanutil; do
  if [ ! -x "$build/$program" ]; then
    echo "run.sh: $build/$program is not built" >&2
    exit 1
  fi
done

all=()
for f in "$here"/cases/*.sh; do all+=("cases/$(basename "$f")"); done
if [ "$pending" -eq 1 ]; then
  for f in "$here"/pending/*.sh; do [ -e "$f" ] && all+=("pending/$(basename "$f")"); done
fi
cases=()
if [ $# -eq 0 ]; then
  cases=("${all[@]}")
else
  for want in "$@"; do
    found=
    for f in "$here"/cases/*.sh "$here"/pending/*.sh; do
      name=$(basename "$f" .sh)
      if [ "$want" = "$name" ] || [ "$want" = "${name#*-}" ] || [ "$want.sh" = "$name.sh" ]; then
        found=$(basename "$(dirname "$f")")/$(basename "$f")
      fi
    done
    if [ -z "$found" ]; then
      echo "run.sh: no case named $want" >&2
      exit 2
    fi
    cases+=("$found")
  done
fi

results=${WLAN_BENCH_RESULTS:-$build/kernel-bench}
passed=0
failed=0
report=()
for run in $(seq 1 "$repeat"); do
  out=$results
  [ "$repeat" -gt 1 ] && out=$results/run-$run
  rm -rf "$out"
  mkdir -p "$out"
  start=$(date +%s)
  "$here/vm.sh" "$out" "$here/init.sh" "$build" "${cases[@]}"
  status=$?
  seconds=$(($(date +%s) - start))
  if [ "$status" -eq 77 ]; then
    echo "run.sh: skipped: the host cannot boot the bench's VM (see above)"
    exit 77
  fi
  echo "run.sh: run $run: the VM ran ${seconds} s (status $status)"
  if [ -f "$out/summary.txt" ]; then
    while read -r verdict name rest; do
      report+=("$verdict $name${rest:+ $rest}")
      if [ "$verdict" = PASS ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
    done <"$out/summary.txt"
  fi
  # Cases the VM never reached (it ended early): failed.
  for c in "${cases[@]}"; do
    name=$(basename "$c" .sh)
    if ! grep -q "^[A-Z]* $name\b" "$out/summary.txt" 2>/dev/null; then
      report+=("FAIL $name (not run: the VM ended with status $status)")
      failed=$((failed + 1))
    fi
  done

  # The recordings made in the VM, replayed here: the host's wlanctl must print what the VM's printed.
  for args in "$out"/recordings/*.args; do
    [ -e "$args" ] || continue
    name=$(basename "$args" .args)
    mapfile -t argv <"$args"
    replayed=$("$wlanctl" --card "replay:${args%.args}.jsonl" "${argv[@]}" 2>"$out/recordings/$name.replay.err")
    if python3 - "$out/recordings/$name.out" "$replayed" <<'PY'
import json, sys
recorded = open(sys.argv[1], encoding="utf-8").read()
try:
    same = json.loads(recorded) == json.loads(sys.argv[2])
except ValueError:
    same = recorded.strip() == sys.argv[2].strip()
sys.exit(0 if same else 1)
PY
    then
      report+=("PASS replay-$name")
      passed=$((passed + 1))
    else
      printf '%s\n' "$replayed" >"$out/recordings/$name.replayed"
      report+=("FAIL replay-$name: the replay printed $out/recordings/$name.replayed, the VM $out/recordings/$name.out")
      failed=$((failed + 1))
    fi
  done
done

printf '%s\n' "${report[@]}"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
