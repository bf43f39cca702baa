#!/usr/bin/env bash
# Holds the project's own C++ files to .clang-format and .clang-tidy. Tidy runs over the compile databases of
# one or more builds (configured with CMAKE_EXPORT_COMPILE_COMMANDS=ON), in parallel, and skips what has not
# changed since its last clean pass (scripts/tidy-cached.py).
#   scripts/check-style.sh [BUILD_DIR[,BUILD_DIR...]]      (default build/asan,build/ci)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan,build/ci}
jobs=$(nproc)
status=0

echo "== format"
format=$(command -v clang-format-14 || command -v clang-format)
git ls-files -- '*.cpp' '*.h' | xargs -P "$jobs" -n 32 "$format" --dry-run --Werror || status=1

echo "== tidy"
python3 scripts/tidy-cached.py "$build" "$jobs" || status=1
exit $status
