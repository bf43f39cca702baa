#!/usr/bin/env bash
# The reliability campaigns, for as long as they are told, with one table of figures at the end:
#   fuzz          every registered fuzz target in turn (AddressSanitizer and UndefinedBehaviorSanitizer,
#                 a memory limit and a per-input time-out): executions, coverage, crashes
#   daemon-attack one daemon, well-behaved clients and attackers
#   daemon-kill   kill -9 of the daemon mid-request with clients polling, and a restart
#   store-kill    kill -9 of a process writing the store, then the integrity check and the last value
#   store-share   two processes writing one store together
#   bad-files     every kind of input file cut short at every length up to 4 KiB and with bytes flipped, read
#                 as its program reads it: each is read or refused naming the file, never a crash or a write
# Exits non-zero when any campaign failed. Not part of the tests: CI runs the short forms (ctest -L reliability).
set -uo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/reliability.sh [--fuzz-minutes N] [--store-runs N] [--store-writes N] [--frames N] [--idle N] [--rounds N]
       [--kills N] [--bad-flips N] [--only fuzz|daemon-attack|daemon-kill|store-kill|store-share|bad-files]
       [--fuzz-targets REGEX] [--update-corpus] [--seed S]"
fuzz_minutes=10 rounds=3 store_runs=1000 store_writes=10000 frames=10000 idle=500 kills=100 bad_flips=1000 seed=1 only= fuzz_targets= update_corpus=0
while (($#)); do
  case $1 in
    --fuzz-minutes) fuzz_minutes=$2; shift 2 ;;
    --store-runs) store_runs=$2; shift 2 ;;
    --store-writes) store_writes=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --idle) idle=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --kills) kills=$2; shift 2 ;;
    --bad-flips) bad_flips=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --fuzz-targets) fuzz_targets=$2; shift 2 ;;
    --update-corpus) update_corpus=1; shift ;;
    -h|--help) echo "$usage"; exit 0 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
[[ $fuzz_minutes =~ ^[0-9]+$ ]] || { echo "--fuzz-minutes wants a whole number" >&2; exit 2; }

export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
work=$(mktemp -d /tmp/wlan-reliability-XXXXXX)
figures=$work/figures.tsv
failed=()
trap 'rm -rf "$work"' EXIT

wanted() { [[ -z $only || $only == "$1" ]]; }
figure() { printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$figures"; }

# The corpus in the tree becomes its hand-written seeds (the files not named by their SHA-1) plus the fewest
# of the old and the found inputs that add coverage to them; the rest leave the tree.
minimise_corpus() {
  local program=$1 corpus=$2 found=$3 fresh=$4 seed
  mkdir -p "$fresh"
  for seed in "$corpus"/*; do
    [[ -f $seed && ! $(basename "$seed") =~ ^[0-9a-f]{40}$ ]] && cp "$seed" "$fresh/"
  done
  if "$program" -merge=1 -rss_limit_mb=2048 -timeout=10 "$fresh" "$corpus" "$found" >"$fresh.log" 2>&1; then
    find "$corpus" -maxdepth 1 -type f -regextype posix-extended -regex '.*/[0-9a-f]{40}' -delete
    cp "$fresh"/* "$corpus"/
  else
    echo "   corpus of $(basename "$program") left as it was: the merge failed (log $fresh.log)" >&2
  fi
}

if wanted fuzz; then
  echo "== fuzz: building the targets"
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DWLAN_FUZZ=ON -DWLAN_TESTS=OFF -DWLAN_BENCH=OFF "${launcher[@]}" >/dev/null &&
    nice -n 15 cmake --build build/fuzz -j 2 --target wlan_fuzzers >/dev/null || { echo "fuzz build failed" >&2; exit 1; }
  figure fuzz "minutes per target" "$fuzz_minutes"
  # Every target that fuzz/ registers, as CMake listed them: name, program, corpus, the target's own flags.
  while IFS=$'\t' read -r name program corpus options; do
    [[ -n $name ]] || continue
    [[ -z $fuzz_targets || $name =~ ^($fuzz_targets)$ ]] || continue
    echo "== fuzz: $name for $fuzz_minutes min"
    found=$work/fuzz/$name/found artifacts=$work/fuzz/$name/artifacts
    mkdir -p "$found" "$artifacts"
    log=$work/fuzz/$name/log
    # shellcheck disable=SC2086 # the target's flags are words
    nice -n 15 "$program" -max_total_time=$((fuzz_minutes * 60)) -rss_limit_mb=2048 -timeout=10 $options \
      -print_final_stats=1 -artifact_prefix="$artifacts/" "$found" ${corpus:+"$corpus"} >"$log" 2>&1
    status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
    edges=$(grep -o 'cov: [0-9]*' "$log" | tail -n1 | cut -d' ' -f2)
    crashes=$(find "$artifacts" -type f | wc -l)
    figure fuzz "$name: executions / edges / new inputs / crashes" \
      "${runs:-?} / ${edges:-?} / $(find "$found" -type f | wc -l) / $crashes"
    if ((status != 0 || crashes != 0)); then
      failed+=("fuzz $name")
      mkdir -p build/reliability-findings/"$name"
      cp "$artifacts"/* "$log" build/reliability-findings/"$name"/ 2>/dev/null
      echo "   FAILED: artefacts and log in build/reliability-findings/$name" >&2
    elif ((update_corpus)) && [[ -n $corpus ]]; then
      minimise_corpus "$program" "$corpus" "$found" "$work/fuzz/$name/minimised"
    fi
  done <build/fuzz/fuzz-targets.txt
fi

if wanted daemon-attack || wanted daemon-kill || wanted store-kill || wanted store-share || wanted bad-files; then
  echo "== building the daemon and the harness"
  cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWLAN_WERROR=ON "${launcher[@]}" >/dev/null &&
    nice -n 15 cmake --build build/ci -j 2 --target wlan-driverd wlan-reliability >/dev/null ||
    { echo "build failed" >&2; exit 1; }
fi
harness=build/ci/tools/reliability/wlan-reliability
daemon=build/ci/driver/daemon/wlan-driverd
[[ -x build/ci/programs/wlan-driverd/wlan-driverd ]] && daemon=build/ci/programs/wlan-driverd/wlan-driverd

campaign() {
  local part=$1; shift
  wanted "$part" || return 0
  echo "== $part"
  local start=$SECONDS
  nice -n 15 "$harness" "$part" "$@" >>"$figures" 2>"$work/$part.err"
  local status=$?
  figure "$part" "campaign time (s)" $((SECONDS - start))
  if ((status != 0)); then
    failed+=("$part")
    sed 's/^/   /' "$work/$part.err" >&2
  fi
}
campaign daemon-attack --daemon "$daemon" --frames "$frames" --idle "$idle" --rounds "$rounds" --seed "$seed"
campaign daemon-kill --daemon "$daemon" --kills "$kills" --seed "$seed"
campaign store-kill --runs "$store_runs" --seed "$seed"
campaign store-share --writes "$store_writes"
campaign bad-files --flips "$bad_flips" --seed "$seed"

echo
echo "== figures ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores)"
awk -F'\t' '{ rows[NR] = $0; for (i = 1; i <= 2; ++i) if (length($i) > w[i]) w[i] = length($i) }
  END { for (r = 1; r <= NR; ++r) { split(rows[r], f, "\t"); printf "%-*s  %-*s  %s\n", w[1], f[1], w[2], f[2], f[3] } }' "$figures"
if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "all campaigns held"
