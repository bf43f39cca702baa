#!/usr/bin/env bash
# Holds the tree to its layers (each folder's README.md says what it may use).
#   scripts/check-layers.sh              fails, naming the file and the include, when a folder includes one
#                                        it may not
#   scripts/check-layers.sh --cycles DOT fails when the library links in DOT (written by a configure with
#                                        cmake --graphviz=DOT) form a cycle, naming the libraries in it
set -euo pipefail
cd "$(dirname "$0")/.."
failures=0
fail() { echo "check-layers: $*" >&2; failures=$((failures + 1)); }
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "check-layers: $failures fault(s)" >&2
    exit 1
  fi
  echo "check-layers: $1"
  exit 0
}

# Library cycles: tsort names the loop it finds.
if [ "${1:-}" = "--cycles" ]; then
  edges=$(sed -nE 's|^[[:space:]]*"?node[0-9]+"?[[:space:]]*->[[:space:]]*"?node[0-9]+"?.*// ([^ ]+) -> ([^ ]+).*|\1 \2|p' "$2")
  if [ -z "$edges" ]; then
    fail "no library links read from $2"
  elif ! loop=$(tsort <<<"$edges" 2>&1 >/dev/null) || [ -n "$loop" ]; then
    fail "library cycle: $(grep -v 'input contains a loop' <<<"$loop" | sed 's/^tsort: //' | tr '\n' ' ')"
  fi
  finish "no library cycle"
fi

# The project folders each source folder may include, besides its own. programs/ is where the layers are put
# together and may include any of them; tests/, bench/ and fuzz/ may too.
declare -A allowed=(
  [platform]=""
  [adapter]="platform/win platform/ndis platform/pcandis4"
  [driver]="platform/win platform/ndis platform/pcandis4"
  [resources]="platform"
  [pages]="adapter platform resources"
  [engineering]="pages adapter platform resources"
  [shell]="pages engineering adapter platform resources"
  [installer]="platform"
  [tools]="platform/win platform/ndis platform/pcandis4 driver programs/commandline engineering/EepromOperations.h
           installer/WLAN11B_Insatll.h installer/InstallerResources.h platform/forms programs/wlanutil/Script.h
           programs/corvel/Script.h"
)
project_folders="adapter bench driver engineering fuzz installer pages platform programs resources shell tests tools"

# Whether the include path may be used from folder.
permitted() {
  local folder=$1 path=$2 top=${2%%/*} prefix
  [ "$top" = "$folder" ] && return 0
  case " $project_folders " in *" $top "*) ;; *) return 0 ;; esac
  for prefix in ${allowed[$folder]}; do
    [[ $path == "$prefix" || $path == "$prefix"/* ]] && return 0
  done
  return 1
}

for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  while IFS=: read -r file line text; do
    path=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$text")
    permitted "$folder" "$path" || fail "$file:$line: includes \"$path\", which $folder/ may not use"
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$folder" \
             --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.in' || true)
done

# Qt and SQLite are reached only through the platform.
while IFS=: read -r file line text; do
  fail "$file:$line: includes ${text#*include}; only platform/ uses Qt and SQLite"
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q[A-Za-z]*|sqlite3\.h)>' \
           adapter driver resources pages engineering shell installer tools programs \
           --include='*.h' --include='*.hpp' --include='*.cpp' || true)

finish "no folder includes one it may not"
