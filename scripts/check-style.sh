#!/usr/bin/env bash
# Holds the project's own C++ files to .clang-format and .clang-tidy. The format check runs once the tree
# has been formatted (the file .formatted at the top marks it); tidy runs over the compile database of a
# build (configured with CMAKE_EXPORT_COMPILE_COMMANDS=ON), in parallel, and skips a file whose input has
# not changed since its last clean pass.
#   scripts/check-style.sh [BUILD_DIR]      (default build/ci)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
jobs=$(nproc)
status=0

if [[ -e .formatted ]]; then
    echo "== format"
    format=$(command -v clang-format-14 || command -v clang-format)
    git ls-files -- '*.cpp' '*.h' | xargs -P "$jobs" -n 32 "$format" --dry-run --Werror || status=1
fi

echo "== tidy"
python3 scripts/tidy-cached.py "$build" "$jobs" || status=1
exit $status
