#!/usr/bin/env bash
# Makes the Debian packages from an existing build tree (default build/ci) and checks them: lintian finds no
# errors, each holds exactly the files of its committed list, each unpacked on its own runs its programs,
# and the desktop entries, AppStream metainfo, systemd units and bash completions are sound.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build=${1:-build/ci}
expected=$source_dir/packaging/expected
work=$(mktemp -d /tmp/sdwlan-packages-XXXXXX)
daemon_pid=""
cleanup() {
  if [ -n "$daemon_pid" ]; then kill "$daemon_pid" 2>/dev/null || true; wait "$daemon_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "package-check: FAILED: $*" >&2; failures=$((failures + 1)); }

echo "== packages from $build"
(cd "$build" && cpack -G DEB -B "$work/debs" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
packages=(wlanutil wlan-driverd corvel)

for package in "${packages[@]}"; do
  deb=$(ls "$work"/debs/"${package}"_*.deb)
  echo "-- $package: $(basename "$deb")"

  # Only errors fail; the warnings kept are listed with their reasons in packaging/README.md.
  lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian found errors in $package"

  # The mode and the whole path (a name may hold blanks), and where a symbolic link points.
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { line = $1; for (i = 6; i <= NF; i++) line = line " " $i; print line }' | sort >"$work/$package.files"
  diff -u "$expected/$package.files" "$work/$package.files" || fail "$package does not hold the expected files"

  depends=$(dpkg-deb -f "$deb" Depends)
  [ -n "$depends" ] || fail "$package has no Depends computed from its libraries"

  # Each package unpacked alone: a file it lacks, or a library its Depends misses, shows here.
  root=$work/root-$package
  dpkg-deb -x "$deb" "$root"
done

echo "-- programs run from the unpacked packages"
export QT_QPA_PLATFORM=offscreen XDG_STATE_HOME=$work/state XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Each program answers --help, and its manual page names every option the help text names.
run_help() {   # package program
  "$work/root-$1/usr/bin/$2" --help >"$work/help.txt" 2>&1 || fail "$2 --help"
  grep -q -i "usage" "$work/help.txt" || fail "$2 --help printed no usage"
  local page
  page=$(find "$work/root-$1/usr/share/man" -name "$2.[0-9].gz" | head -n 1)
  [ -n "$page" ] || fail "$2 has no manual page"
  zcat "$page" | sed 's/\\-/-/g; s/\\f[BIRP]//g' >"$work/man.txt"
  for option in $(grep -oE -- '--[a-z][a-z-]*' "$work/help.txt" | sort -u); do
    grep -qF -- "$option" "$work/man.txt" || fail "the manual page of $2 does not name $option"
  done
}
run_help wlanutil wlanutil
run_help wlanutil wlanctl
run_help wlan-driverd wlan-driverd
run_help corvel corvel
run_help corvel CeAppMgr

# One version: what apt shows of each package is what its programs say of themselves.
version=$("$work/root-wlanutil/usr/bin/wlanctl" --version | awk '{ print $2 }')
for package in "${packages[@]}"; do
  packaged=$(dpkg-deb -f "$(ls "$work"/debs/"${package}"_*.deb)" Version)
  [ "$packaged" = "$version" ] || fail "$package is version $packaged, its programs say $version"
done
grep -q "<release version=\"$version\"" "$work"/root-wlanutil/usr/share/metainfo/*.metainfo.xml \
  || fail "the metainfo's release is not $version"

mkdir -p "$work/shots"
(cd "$work/shots" && "$work/root-wlanutil/usr/bin/wlanutil" --headless \
  --script "$work/root-wlanutil/usr/share/wlanutil/demo.script") || fail "wlanutil --headless on the demo script"
[ "$(ls "$work/shots" | grep -c '^page-.*\.png$')" -eq 5 ] || fail "the demo script did not shoot every page"

"$work/root-corvel/usr/bin/CeAppMgr" "$work/root-corvel/usr/share/corvel/packages/CVWLAN_UI.ini" \
  >"$work/ceappmgr.txt" 2>&1 || fail "CeAppMgr on the packaged sample $(cat "$work/ceappmgr.txt")"

# "Set AP" as the package lays it out: the packaged utility finds the packaged shortcut in the shared handheld
# folder (the user has none of their own), and its program, through the folder's relative link, starts the
# settings program it finds, here a stand-in that says it ran.
mkdir -p "$work/settings"
mkfifo "$work/settings/started"
# shellcheck disable=SC2016 # the stand-in expands its own $0
printf '#!/bin/sh\necho "$0" >"%s"\n' "$work/settings/started" >"$work/settings/nm-connection-editor"
chmod +x "$work/settings/nm-connection-editor"
printf 'click 1016\n' >"$work/set-ap.script" # the Status page's "Set AP" (resources/StatusTemplate130Ids.h)
# The pipe is held open here, so that the stand-in's write never waits for a reader.
exec 3<>"$work/settings/started"
env -u WLAN_HANDHELD_ROOT -u XDG_CURRENT_DESKTOP PATH="$work/settings" XDG_DATA_DIRS="$work/root-wlanutil/usr/share" \
  "$work/root-wlanutil/usr/bin/wlanutil" --headless --script "$work/set-ap.script" >"$work/set-ap.log" 2>&1 \
  || fail "wlanutil clicking Set AP: $(cat "$work/set-ap.log")"
read -r -t 30 started <&3 || started=""
exec 3<&-
[ "$started" = "$work/settings/nm-connection-editor" ] \
  || fail "Set AP did not start the settings program through the packaged shortcut: $(cat "$work/set-ap.log")"

socket=$XDG_RUNTIME_DIR/sdwlan/driverd.sock
mkfifo "$work/ready"
"$work/root-wlan-driverd/usr/bin/wlan-driverd" --socket "$socket" --ready-fd 3 3>"$work/ready" 2>"$work/driverd.log" &
daemon_pid=$!
read -r -t 30 said <"$work/ready" || said=""
[ "$said" = ready ] || fail "wlan-driverd did not start: $(cat "$work/driverd.log")"
printf 'wait 500\ndump\n' >"$work/dump.script"
"$work/root-wlanutil/usr/bin/wlanutil" --headless --daemon "$socket" --script "$work/dump.script" >"$work/dump.json" \
  || fail "wlanutil on the packaged daemon"
grep -q '"SD WLAN Utility"' "$work/dump.json" || fail "wlanutil on the packaged daemon showed no dialog"
kill "$daemon_pid"; wait "$daemon_pid" || fail "wlan-driverd did not end cleanly on TERM"
daemon_pid=""

echo "-- desktop entries, metainfo, units, completions"
for entry in "$work"/root-*/usr/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "desktop-file-validate $(basename "$entry")"
done
appstreamcli validate --no-net --pedantic "$work"/root-wlanutil/usr/share/metainfo/*.metainfo.xml \
  || fail "appstreamcli validate"

# The units name the installed binary; here they are checked against the unpacked one.
daemon_root=$work/root-wlan-driverd
for scope in system user; do
  units=$work/units-$scope
  mkdir -p "$units"
  case $scope in
    system) from=$daemon_root/lib/systemd/system; verify=(systemd-analyze verify) ;;
    user) from=$daemon_root/usr/lib/systemd/user; verify=(systemd-analyze --user verify) ;;
  esac
  for unit in "$from"/wlan-driverd.*; do
    sed "s|/usr/bin/wlan-driverd|$daemon_root/usr/bin/wlan-driverd|" "$unit" >"$units/$(basename "$unit")"
  done
  "${verify[@]}" --man=no "$units/wlan-driverd.socket" "$units/wlan-driverd.service" >"$work/verify.txt" 2>&1 \
    && ! [ -s "$work/verify.txt" ] || fail "systemd-analyze verify ($scope units): $(cat "$work/verify.txt")"
done

# Each completion offers its program's options: completing "--hel" gives "--help".
for completion in "$work"/root-*/usr/share/bash-completion/completions/*; do
  program=$(basename "$completion")
  offered=$(bash -c 'source /usr/share/bash-completion/bash_completion; source "$1"
    COMP_WORDS=("$2" --hel); COMP_CWORD=1; COMP_LINE="$2 --hel"; COMP_POINT=${#COMP_LINE}
    $(complete -p "$2" | sed "s/.*-F \([^ ]*\) .*/\1/") "$2" --hel "$2"; echo "${COMPREPLY[*]}"' _ "$completion" "$program")
  [ "$offered" = "--help" ] || fail "bash completion of $program offered '$offered' for --hel"
done

if [ "$failures" -gt 0 ]; then
  echo "package-check: $failures check(s) failed" >&2
  exit 1
fi
echo "package-check: all packages passed"
