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

# The project folders each source folder may include, besides its own. A folder of platform/, driver/ and
# frontend/ has a rule of its own, and a file may have one; a file follows its own rule, else its folder's,
# else its top folder's. programs/ is where the layers are put together and may include any of them; tests/, bench/ and
# fuzz/ may too.
platform_below_pcandis4="platform/ndis platform/win platform/base"
driver_below="platform/win platform/base platform/ndis platform/pcandis4"
declare -A allowed=(
  [platform/ndis]=""
  [platform/win]="platform/ndis"
  [platform/base]="platform/win"
  [platform/pcandis4]="$platform_below_pcandis4"
  [platform/framework]="$platform_below_pcandis4"
  [platform/forms]="platform/framework $platform_below_pcandis4"
  [adapter]="platform/win platform/base platform/ndis platform/pcandis4"
  [readings]="adapter platform/win platform/base platform/ndis"
  [driver]="$driver_below"
  [driver/Miniport.h]="$driver_below"
  [driver/base]="$driver_below driver/Miniport.h"
  [driver/card]="$driver_below driver/Miniport.h driver/base"
  [driver/linux]="$driver_below driver/Miniport.h driver/base"
  [driver/host]="$driver_below driver/Miniport.h driver/base"
  [driver/daemon]="$driver_below driver/Miniport.h driver/base driver/host"
  [driver/setup]="$driver_below driver/Miniport.h driver/base driver/card driver/linux driver/host"
  [resources]="platform"
  [pages]="readings adapter platform resources"
  [engineering]="pages readings adapter platform resources"
  [shell]="pages engineering readings adapter platform resources"
  [installer]="platform"
  [frontend]="platform/win platform/base resources/UtilityVersion.h driver/setup/DefaultSetup.h"
  [frontend/metrics]="readings adapter platform/win platform/base"
  [tools]="platform/win platform/base platform/ndis platform/pcandis4 driver frontend/commandline
           adapter/EepromOperations.h installer/WLAN11B_Insatll.h installer/InstallerResources.h platform/forms
           programs/wlanutil/Script.h programs/corvel/Script.h"
)
project_folders="adapter bench driver engineering frontend fuzz installer pages platform programs readings resources shell tests tools"

# Sets rule to the one a file follows: its own, else its folder's below platform/ or driver/, else its top
# folder's.
rule_of() {
  local file=${1#./} rest
  rest=${file#*/}
  local sub=${file%%/*}/${rest%%/*}
  if [[ -v "allowed[$file]" ]]; then
    rule=$file
  elif [[ -v "allowed[$sub]" ]]; then
    rule=$sub
  else
    rule=${file%%/*}
  fi
}

# Whether the include path may be used under rule.
permitted() {
  local rule=$1 path=$2 top=${2%%/*} prefix
  [[ $path == "$rule"/* ]] && return 0
  case " $project_folders " in *" $top "*) ;; *) return 0 ;; esac
  for prefix in ${allowed[$rule]}; do
    [[ $path == "$prefix" || $path == "$prefix"/* ]] && return 0
  done
  return 1
}

tops=$(for key in "${!allowed[@]}"; do echo "${key%%/*}"; done | sort -u)
for top in $tops; do
  [ -d "$top" ] || continue
  while IFS=: read -r file line text; do
    path=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$text")
    rule_of "$file"
    who=$rule
    [ -d "$rule" ] && who=$rule/
    permitted "$rule" "$path" || fail "$file:$line: includes \"$path\", which $who may not use"
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$top" \
             --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.in' || true)
done

# Qt and SQLite are reached only through the platform.
while IFS=: read -r file line text; do
  fail "$file:$line: includes ${text#*include}; only platform/ uses Qt and SQLite"
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q[A-Za-z]*|sqlite3\.h)>' \
           adapter driver resources pages engineering shell installer frontend tools programs \
           --include='*.h' --include='*.hpp' --include='*.cpp' || true)

finish "no folder includes one it may not"
