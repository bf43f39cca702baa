# wlan-driverd on the kernel's card: a client's status through its socket, and its /metrics scraped on
# 127.0.0.1, both saying what iw says.
connect_open || check connect false "wpa_supplicant did not connect"
sock=$STATE/driverd/driverd.sock
mkdir -p "$STATE/driverd" && chmod 0700 "$STATE/driverd"
"$DRIVERD" --card linux --socket "$sock" --metrics 127.0.0.1:9100 >"$CASE_OUT/driverd.log" 2>&1 &
daemon=$!
wait_until 20 test -S "$sock"
check socket "[ -S '$sock' ]" "no socket after 20 s: $(cat "$CASE_OUT/driverd.log")"
"$WLANCTL" --daemon "$sock" --json status >"$CASE_OUT/status.json" 2>"$CASE_OUT/status.err"
check status-exit "[ $? -eq 0 ]" "wlanctl --daemon status failed: $(cat "$CASE_OUT/status.err")"
check_eq status-state connected "$(json "$CASE_OUT/status.json" state)"
check_eq status-ssid bench-open "$(json "$CASE_OUT/status.json" ssid)"
check_eq status-bssid "$(ap_addr open wlan1)" "$(mac "$(json "$CASE_OUT/status.json" bssid)")"
scrape() {
  python3 -c 'import sys, urllib.request; sys.stdout.write(urllib.request.urlopen("http://127.0.0.1:9100/metrics", timeout=10).read().decode())'
}
wait_until 20 scrape >/dev/null 2>&1
scrape >"$CASE_OUT/metrics.txt" 2>"$CASE_OUT/metrics.err"
check metrics-served "[ $? -eq 0 ]" "no /metrics: $(cat "$CASE_OUT/metrics.err")"
check_eq metrics-connected 1 "$(awk '$1 ~ /^wlan_connected\{/ { print $2 }' "$CASE_OUT/metrics.txt")"
check_eq metrics-signal "$(iw dev wlan0 link | awk '$1 == "signal:" { print $2 }')" \
  "$(awk '$1 ~ /^wlan_signal_dbm\{/ { print $2 }' "$CASE_OUT/metrics.txt")"
tx=$(awk '$1 ~ /^wlan_transmit_frames_total\{/ { print $2 }' "$CASE_OUT/metrics.txt")
check metrics-tx-is-kernel "[ -n '$tx' ] && [ '$tx' -le $(cat /sys/class/net/wlan0/statistics/tx_packets) ] && [ '$tx' -gt 0 ]" \
  "wlan_transmit_frames_total '$tx', the kernel's tx_packets $(cat /sys/class/net/wlan0/statistics/tx_packets)"
kill "$daemon"
wait "$daemon"
check daemon-stops "[ $? -eq 0 ]" "wlan-driverd did not stop cleanly on SIGTERM"
