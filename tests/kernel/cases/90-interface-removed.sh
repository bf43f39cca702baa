# The interface deleted under a running `stats --watch`: it ends promptly with a failure status. The station
# interface is made again afterwards for any case after this one.
rm -f "$STATE/watch.status"
(
  wlanctl stats --watch 1 >"$CASE_OUT/watch.out" 2>"$CASE_OUT/watch.err"
  echo $? >"$STATE/watch.status"
) &
watcher=$!
wait_log "$CASE_OUT/watch.out" "." 20
check watching "[ -s '$CASE_OUT/watch.out' ]" "stats --watch printed nothing in 20 s: $(cat "$CASE_OUT/watch.err")"
sta_disconnect
phy=$(phy_of wlan0)
iw dev wlan0 del
deleted=$(cut -d' ' -f1 /proc/uptime)
wait_until 10 test -s "$STATE/watch.status"
check ends "[ -s '$STATE/watch.status' ]" "stats --watch still runs 10 s after wlan0 was deleted"
rc=$(cat "$STATE/watch.status" 2>/dev/null || echo running)
log "stats --watch ended with $rc after $(awk -v a="$deleted" -v b="$(cut -d' ' -f1 /proc/uptime)" 'BEGIN { printf "%.1f", b - a }') s: $(cat "$CASE_OUT/watch.err")"
check fails "[ '$rc' != running ] && [ '$rc' -ne 0 ] && [ '$rc' -lt 128 ]" "stats --watch ended with status $rc"
iw phy "$phy" interface add wlan0 type managed
ip addr add 10.9.0.2/16 dev wlan0
ip link set wlan0 up
rm -f "$STATE/scan-done"
# Should it still run: end it and its shell.
pkill -P "$watcher" 2>/dev/null
kill "$watcher" 2>/dev/null
