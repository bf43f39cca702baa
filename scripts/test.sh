#!/usr/bin/env bash
# Builds everything and runs every test: the tests under AddressSanitizer and UndefinedBehaviorSanitizer, the
# programs on the real kernel, the style check, the fuzz targets over their corpora and the packages.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# Compiler cache: paths are taken relative to the checkout, so another clone of the tree hits it too.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# Each stage's minutes, printed at the end (and on the way out of a failed run), so a reader sees where they go.
stages=()
stage_details=() # lines printed below the current stage's own
stage_name=""
stage_start=$SECONDS
stage() {
  if [[ -n $stage_name ]]; then
    stages+=("$(printf '%-40s %5d s' "$stage_name" $((SECONDS - stage_start)))" "${stage_details[@]}")
    stage_details=()
  fi
  stage_name=$1
  stage_start=$SECONDS
  if [[ -n $1 ]]; then
    echo "== $1"
  fi
}
print_stages() {
  stage ""
  echo "== stage times"
  printf '%s\n' "${stages[@]}"
}
trap print_stages EXIT

stage "packages"
scripts/deps.sh

stage "layers"
scripts/check-layers.sh

# The tests are built once, under the sanitizers; the programs and benchmarks once more without them, for the
# benchmarks, the real-kernel bench and the packages. Both builds treat warnings as errors.
stage "sanitizers: build (libraries, programs, tests)"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWLAN_WERROR=ON -DWLAN_SANITIZE=ON -DWLAN_BENCH=OFF \
  "${launcher[@]}" --graphviz=build/asan/layers/targets.dot
scripts/check-layers.sh --cycles build/asan/layers/targets.dot
cmake --build build/asan -j "$jobs"
stage "sanitizers: tests"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build/asan --output-on-failure -j "$jobs" \
  -LE kernel

stage "build (programs, benchmarks)"
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWLAN_WERROR=ON -DWLAN_TESTS=OFF "${launcher[@]}" \
  --graphviz=build/ci/layers/targets.dot
scripts/check-layers.sh --cycles build/ci/layers/targets.dot
cmake --build build/ci -j "$jobs"
# The real-kernel bench leaves more than a core idle while the VM waits on the simulated air; the style check
# runs beside it at the lowest priority, so it takes only what the VM does not.
stage "the real-kernel bench, and the style check beside it"
style_log=$(mktemp)
(
  started=$SECONDS
  status=0
  nice -n 19 scripts/check-style.sh build/asan,build/ci >"$style_log" 2>&1 || status=$?
  echo $((SECONDS - started)) >"$style_log.seconds"
  exit $status
) &
style_pid=$!
kernel_status=0
ctest --test-dir build/ci --output-on-failure -L kernel || kernel_status=$?
kernel_seconds=$((SECONDS - stage_start))
style_status=0
wait "$style_pid" || style_status=$?
echo "== style (format and tidy)"
cat "$style_log"
stage_details+=("$(printf '  %-38s %5d s' "the real-kernel bench" "$kernel_seconds")")
stage_details+=("$(printf '  %-38s %5d s' "the style check" "$(cat "$style_log.seconds")")")
rm -f "$style_log" "$style_log.seconds"
[[ $kernel_status -eq 0 && $style_status -eq 0 ]]

stage "fuzz corpora"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DWLAN_FUZZ=ON -DWLAN_TESTS=OFF -DWLAN_BENCH=OFF "${launcher[@]}"
cmake --build build/fuzz -j "$jobs" --target wlan_fuzzers
ctest --test-dir build/fuzz --output-on-failure -j "$jobs"

stage "Debian packages"
scripts/package-check.sh build/ci
