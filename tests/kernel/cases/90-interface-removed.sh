# The interface deleted under a running `stats --watch`, the utility and a daemon's client: each ends
# promptly, the two commands with a failure status. The station interface is made again afterwards for any
# case after this one.
rm -f "$STATE/watch.status" "$STATE/client.status" "$STATE/wlanutil.status"
(
  wlanctl stats --watch 1 >"$CASE_OUT/watch.out" 2>"$CASE_OUT/watch.err"
  echo $? >"$STATE/watch.status"
) &
watcher=$!
# The utility, headless, waits a second at a time and tells whether it still runs: its Status page's
# refreshes hear the removal, and it ends (its script's remaining steps run on without it).
for _ in $(seq 40); do printf 'wait 1000\ndump\n'; done >"$CASE_OUT/long.script"
(
  QT_QPA_PLATFORM=offscreen HOME=$STATE/wlanutil-home XDG_RUNTIME_DIR=$STATE \
    "$WLANUTIL" --card linux --headless --script "$CASE_OUT/long.script" >"$CASE_OUT/wlanutil.out" 2>"$CASE_OUT/wlanutil.err"
  echo $? >"$STATE/wlanutil.status"
) &
sock=$STATE/driverd-removal/driverd.sock
mkdir -p "$STATE/driverd-removal" && chmod 0700 "$STATE/driverd-removal"
"$DRIVERD" --card linux --socket "$sock" >"$CASE_OUT/driverd.log" 2>&1 &
daemon=$!
wait_until 20 test -S "$sock"
(
  "$WLANCTL" --daemon "$sock" stats --watch 1 >"$CASE_OUT/client.out" 2>"$CASE_OUT/client.err"
  echo $? >"$STATE/client.status"
) &
wait_log "$CASE_OUT/watch.out" "." 20
wait_log "$CASE_OUT/client.out" "." 20
check watching "[ -s '$CASE_OUT/watch.out' ]" "stats --watch printed nothing in 20 s: $(cat "$CASE_OUT/watch.err")"
check client-watching "[ -s '$CASE_OUT/client.out' ]" "the daemon's client printed nothing in 20 s: $(cat "$CASE_OUT/client.err")"
check utility-running "! grep -q '\"exited\":true' '$CASE_OUT/wlanutil.out'" "wlanutil ended early: $(cat "$CASE_OUT/wlanutil.err")"
sta_disconnect
phy=$(phy_of wlan0)
iw dev wlan0 del
deleted=$(cut -d' ' -f1 /proc/uptime)
wait_until 10 test -s "$STATE/watch.status"
check ends "[ -s '$STATE/watch.status' ]" "stats --watch still runs 10 s after wlan0 was deleted"
rc=$(cat "$STATE/watch.status" 2>/dev/null || echo running)
log "stats --watch ended with $rc after $(awk -v a="$deleted" -v b="$(cut -d' ' -f1 /proc/uptime)" 'BEGIN { printf "%.1f", b - a }') s: $(cat "$CASE_OUT/watch.err")"
check fails "[ '$rc' != running ] && [ '$rc' -ne 0 ] && [ '$rc' -lt 128 ]" "stats --watch ended with status $rc"
wait_until 10 test -s "$STATE/client.status"
client=$(cat "$STATE/client.status" 2>/dev/null || echo running)
check client-fails "[ '$client' != running ] && [ '$client' -ne 0 ] && [ '$client' -lt 128 ]" \
  "the daemon's client's stats --watch ended with status $client: $(cat "$CASE_OUT/client.err")"
utility_ended() { grep -q '"exited":true' "$CASE_OUT/wlanutil.out"; }
wait_until 15 utility_ended
check utility-ends "utility_ended" "wlanutil still runs 15 s after wlan0 was deleted"
kill "$daemon" 2>/dev/null
iw phy "$phy" interface add wlan0 type managed
ip addr add 10.9.0.2/16 dev wlan0
ip link set wlan0 up
rm -f "$STATE/scan-done"
# Should it still run: end it and its shell.
pkill -P "$watcher" 2>/dev/null
kill "$watcher" 2>/dev/null
