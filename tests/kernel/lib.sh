# Helpers of the bench's cases, sourced in the VM (bash). A case is a script of `check` lines; it fails when any
# check failed. Every wait here is for an event or a state, and every one is bounded.
#
# Set by init.sh: BUILD (the build tree), RESULTS (/results), BENCH (this folder), CASE (the case's name) and
# CASE_OUT (a folder of the case's own files under $RESULTS/cases).

export WLANCTL=$BUILD/programs/wlanctl/wlanctl
export DRIVERD=$BUILD/programs/wlan-driverd/wlan-driverd
export WLANUTIL=$BUILD/programs/wlanutil/wlanutil
STATE=/run/bench
mkdir -p "$STATE"
failures=0

# check NAME CONDITION MESSAGE: evaluates CONDITION (a shell command), prints `ok CASE/NAME` or
# `FAIL CASE/NAME: MESSAGE`.
check() {
  local name=$1 condition=$2 message=${3:-}
  if eval "$condition"; then
    echo "ok $CASE/$name"
  else
    echo "FAIL $CASE/$name: $message"
    failures=$((failures + 1))
  fi
}

# check_eq NAME EXPECTED ACTUAL: the two strings are equal.
check_eq() {
  if [ "$2" = "$3" ]; then
    echo "ok $CASE/$1"
  else
    echo "FAIL $CASE/$1: expected '$2', got '$3'"
    failures=$((failures + 1))
  fi
}

# log WORDS: a line in the case's log (not a result).
log() {
  echo "# $*"
}

# json FILE KEY...: the value at KEY... of the JSON document in FILE (an index for an array): strings and
# numbers as themselves, anything else (objects, arrays, null, booleans) as JSON text; nothing and status 1
# when the path is not there. The document is flattened once (FILE.flat) and read with awk from then on.
json() {
  local file=$1 path
  shift
  flatten "$file" || return 1
  path=$(printf '%s\037' "$@")
  awk -F '\t' -v path="$path" '$1 == path { print $2; found = 1; exit } END { exit !found }' "$file.flat"
}

# flatten FILE: FILE.flat, a line `KEY\037KEY\037...<TAB>value` for every value of the JSON document in FILE;
# the networks of a survey are also listed under their BSSID (`networks\037by-bssid\037aa:bb:..\037ssid`).
flatten() {
  [ -f "$1.flat" ] && [ "$1.flat" -nt "$1" ] && return 0
  python3 - "$1" >"$1.flat" <<'EOF'
import json, sys
def text(v):
    if isinstance(v, str):
        return v.replace("\t", " ").replace("\n", " ")
    if isinstance(v, (int, float)) and not isinstance(v, bool):
        return str(v)
    return json.dumps(v, ensure_ascii=False)
def walk(path, v):
    print("".join(p + "\037" for p in path) + "\t" + text(v))
    if isinstance(v, dict):
        for k, x in v.items():
            walk(path + [k], x)
    elif isinstance(v, list):
        for i, x in enumerate(v):
            walk(path + [str(i)], x)
try:
    doc = json.load(open(sys.argv[1], encoding="utf-8"))
except (OSError, ValueError):
    sys.exit(1)
walk([], doc)
if isinstance(doc, dict) and isinstance(doc.get("networks"), list):
    for n in doc["networks"]:
        if isinstance(n, dict):
            walk(["networks", "by-bssid", str(n.get("bssid", "")).lower().replace("-", ":")], n)
EOF
}

# network FILE BSSID KEY: field KEY of the network with BSSID (any case, `-` or `:`) in a `scan --json` document.
network() {
  json "$1" networks by-bssid "$(mac "$2")" "$3"
}

# mac ADDRESS: ADDRESS in lower case with colons (our programs write dashes).
mac() {
  echo "$1" | tr 'A-F-' 'a-f:'
}

# wait_log FILE REGEX [SECONDS]: waits until a line of FILE (read from its start, followed as it grows)
# matches the extended REGEX; status 1 after SECONDS (20).
wait_log() {
  local file=$1 pattern=$2 bound=${3:-20} fd pid rc=0
  exec {fd}< <(exec timeout "$bound" tail -n +1 -F "$file" 2>/dev/null)
  pid=$!
  grep -m 1 -q -E -- "$pattern" <&"$fd" || rc=1
  exec {fd}<&-
  kill "$pid" 2>/dev/null || true
  return "$rc"
}

# wait_until SECONDS COMMAND...: runs COMMAND each time the kernel says something on nl80211 or rtnetlink
# (or at the latest every second) until it succeeds; status 1 after SECONDS. For states with no event of
# their own to wait on.
wait_until() {
  local bound=$1 deadline
  shift
  deadline=$(($(date +%s) + bound))
  while ! "$@"; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    timeout 1 ip monitor link address >/dev/null 2>&1 <&- &
    wait $! || true
  done
}

# The VM's world: radio 0 (wlan0) is the station our programs see; each other radio is moved into a network
# namespace of its own, so that its traffic with wlan0 crosses the simulated air.

# phy_of IFACE [NETNS]: the wiphy name of IFACE.
phy_of() {
  if [ -n "${2:-}" ]; then
    ip netns exec "$2" cat "/sys/class/net/$1/phy80211/name"
  else
    cat "/sys/class/net/$1/phy80211/name"
  fi
}

# ap_start NAME IFACE CONFIG: starts hostapd on IFACE (its radio moved into namespace NAME unless there) with CONFIG (hostapd.conf text
# without interface/ctrl_interface lines) in namespace NAME; waits for AP-ENABLED. Its log is
# $RESULTS/hostapd-NAME.log, its control socket folder /run/hostapd-NAME.
ap_start() {
  local name=$1 iface=$2 config=$3 phy log=$RESULTS/hostapd-$1.log
  if ! ip netns exec "$name" test -e "/sys/class/net/$iface" 2>/dev/null; then
    phy=$(phy_of "$iface")
    ip netns add "$name"
    iw phy "$phy" set netns name "$name"
    ip netns exec "$name" ip link set lo up
  fi
  printf 'interface=%s\nctrl_interface=/run/hostapd-%s\ndriver=nl80211\n%s\n' "$iface" "$name" "$config" \
    >"$STATE/hostapd-$name.conf"
  : >"$log"
  ip netns exec "$name" hostapd -B -P "$STATE/hostapd-$name.pid" -f "$log" "$STATE/hostapd-$name.conf" ||
    { echo "hostapd $name did not start:"; cat "$log"; return 1; }
  wait_log "$log" "AP-ENABLED" 30 || { echo "hostapd $name not enabled:"; cat "$log"; return 1; }
}

# ap_cli NAME ARG...: hostapd_cli of access point NAME.
ap_cli() {
  local name=$1
  shift
  ip netns exec "$name" hostapd_cli -p "/run/hostapd-$name" "$@"
}

# ap_addr NAME IFACE: the MAC address of IFACE in namespace NAME.
ap_addr() {
  ip netns exec "$1" cat "/sys/class/net/$2/address"
}

# sta_connect NAME NETWORK-BLOCK: connects wlan0 with wpa_supplicant to the network described by
# NETWORK-BLOCK (the lines inside `network={...}`), trying again up to three times: under emulation the first
# shared-key authentication can outlast mac80211's retries. NAME names the log ($RESULTS/wpa-NAME.log).
sta_connect() {
  local name=$1 block=$2 attempt log=$RESULTS/wpa-$1.log
  if [ "$(cat "$STATE/connected-to" 2>/dev/null)" = "$name" ] && iw dev wlan0 link | grep -q "^Connected"; then
    return 0
  fi
  sta_disconnect
  printf 'ctrl_interface=/run/wpa_supplicant\nnetwork={\n%s\n}\n' "$block" >"$STATE/wpa-$name.conf"
  for attempt in 1 2 3; do
    : >"$log"
    wpa_supplicant -B -i wlan0 -D nl80211 -c "$STATE/wpa-$name.conf" -P "$STATE/wpa.pid" -f "$log" || return 1
    if wait_log "$log" "CTRL-EVENT-CONNECTED" 30; then
      log "connected to $name (attempt $attempt)"
      echo "$name" >"$STATE/connected-to"
      return 0
    fi
    log "attempt $attempt to connect to $name failed"
    sta_disconnect
  done
  cat "$log"
  return 1
}

# sta_disconnect: stops wpa_supplicant on wlan0 and waits until the link is gone.
sta_disconnect() {
  local pid
  rm -f "$STATE/connected-to"
  if [ -f "$STATE/wpa.pid" ]; then
    pid=$(cat "$STATE/wpa.pid")
    kill "$pid" 2>/dev/null || true
    # wpa_supplicant removes its pid file when it has ended.
    wait_until 10 test ! -e "$STATE/wpa.pid" || true
    rm -f "$STATE/wpa.pid"
  fi
  wait_until 10 not_linked || true
}

not_linked() {
  iw dev wlan0 link | grep -q "^Not connected"
}

# scan_once: one scan of the kernel's (iw waits for its end); its dump is $STATE/scan-dump.txt. Cases that
# need the survey reuse it while the kernel still holds its results (cfg80211 drops a BSS not seen for 30 s:
# a scan older than 25 s is made again).
scan_once() {
  local start last=-100 attempt
  start=$(cut -d' ' -f1 /proc/uptime)
  [ -f "$STATE/scan-done" ] && last=$(cat "$STATE/scan-done")
  if awk -v a="$last" -v b="$start" 'BEGIN { exit !(b - a >= 25) }'; then
    iw dev wlan0 scan >/dev/null || iw dev wlan0 scan >/dev/null || return 1
    log "one scan took $(awk -v a="$start" -v b="$(cut -d' ' -f1 /proc/uptime)" 'BEGIN { printf "%.1f", b - a }') s"
    scan_seen
  fi
  iw dev wlan0 scan dump >"$STATE/scan-dump.txt"
  # Under emulation a scan can miss an access point's beacons, and an aborted scan, which counts as seen,
  # leaves a partial list: a dump without one of the world's access points is scanned for again.
  for attempt in 1 2 3; do
    scan_complete && return 0
    log "the scan dump lacks an access point of the world; scanning again ($attempt)"
    iw dev wlan0 scan >/dev/null || iw dev wlan0 scan >/dev/null || return 1
    scan_seen
    iw dev wlan0 scan dump >"$STATE/scan-dump.txt"
  done
  scan_complete
}

# scan_complete: the last scan dump holds every access point the world started.
scan_complete() {
  local ap
  for ap in open:wlan1 wep:wlan2 wpa2:wlan3 hidden:wlan4 utf8:wlan5 multi:wlan6; do
    grep -q "^BSS $(ap_addr "${ap%%:*}" "${ap#*:}")" "$STATE/scan-dump.txt" || return 1
  done
}

# scan_seen: a full scan has just ended (whoever asked for it): scan_once may take its results for a while.
scan_seen() {
  cut -d' ' -f1 /proc/uptime >"$STATE/scan-done"
}

# iw_bss_field BSSID FIELD: a field of BSSID in iw's scan dump (`signal`, `freq`, `SSID`), as iw prints it.
iw_bss_field() {
  awk -v bss="$(mac "$1")" -v field="$2" '
    $1 == "BSS" { cur = tolower(substr($2, 1, 17)) }
    cur == bss && $1 == field ":" { sub(/^[ \t]*[^:]*: ?/, ""); print; exit }' "$STATE/scan-dump.txt"
}

# ping ARG...: busybox's.
ping() {
  busybox ping "$@"
}

# wlanctl ARG...: our CLI on the kernel's card.
wlanctl() {
  "$WLANCTL" --card linux "$@"
}

# status_is NAME IFACE SSID CHANNEL: `wlanctl status` says connected to the access point NAME (its IFACE's
# address as BSSID) with SSID on CHANNEL.
status_is() {
  wlanctl --json status >"$CASE_OUT/status.json"
  check exit "[ $? -eq 0 ]" "wlanctl status failed"
  check_eq state connected "$(json "$CASE_OUT/status.json" state)"
  check_eq ssid "$3" "$(json "$CASE_OUT/status.json" ssid)"
  check_eq bssid "$(ap_addr "$1" "$2")" "$(mac "$(json "$CASE_OUT/status.json" bssid)")"
  check_eq channel "$4" "$(json "$CASE_OUT/status.json" channel)"
}

# record NAME ARG...: `wlanctl --record` of the command ARG..., for the host to replay after the VM ends:
# the arguments (NAME.args), what wlanctl printed here (NAME.out) and the recording (NAME.jsonl) in
# $RESULTS/recordings. A check fails when the command did.
record() {
  local name=$1
  shift
  mkdir -p "$RESULTS/recordings"
  printf '%s\n' "$@" >"$RESULTS/recordings/$name.args"
  wlanctl --record "$RESULTS/recordings/$name.jsonl" "$@" >"$RESULTS/recordings/$name.out" 2>"$CASE_OUT/$name.err"
  check "$name" "[ $? -eq 0 ] && [ -s '$RESULTS/recordings/$name.jsonl' ]" "wlanctl $* did not record: $(cat "$CASE_OUT/$name.err")"
}
