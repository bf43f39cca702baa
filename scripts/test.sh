#!/usr/bin/env bash
# Builds everything and runs every test: a warnings-as-errors build with the benchmarks, the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets over their corpora.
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
stage_name=""
stage_start=$SECONDS
stage() {
  if [[ -n $stage_name ]]; then
    stages+=("$(printf '%-40s %5d s' "$stage_name" $((SECONDS - stage_start)))")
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

stage "build (warnings as errors)"
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWLAN_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "${launcher[@]}" \
  --graphviz=build/ci/layers/targets.dot
scripts/check-layers.sh --cycles build/ci/layers/targets.dot
cmake --build build/ci -j "$jobs"
stage "tests, the real-kernel bench among them"
ctest --test-dir build/ci --output-on-failure -j "$jobs"

# The style check (format and tidy) joins the run once the tree has been formatted in one step: .formatted
# marks it. Until then it runs on its own: scripts/check-style.sh build/ci
if [[ -e .formatted ]]; then
  stage "style (format and tidy)"
  scripts/check-style.sh build/ci
fi

stage "sanitizers: build"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWLAN_WERROR=ON -DWLAN_SANITIZE=ON -DWLAN_BENCH=OFF "${launcher[@]}"
cmake --build build/asan -j "$jobs"
stage "sanitizers: tests"
# The real-kernel bench (label kernel) ran once above, on the warnings build's programs.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build/asan --output-on-failure -j "$jobs" \
  -LE kernel

stage "fuzz corpora"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DWLAN_FUZZ=ON -DWLAN_TESTS=OFF -DWLAN_BENCH=OFF "${launcher[@]}"
cmake --build build/fuzz -j "$jobs" --target wlan_fuzzers
ctest --test-dir build/fuzz --output-on-failure -j "$jobs"

stage "Debian packages"
scripts/package-check.sh build/ci
