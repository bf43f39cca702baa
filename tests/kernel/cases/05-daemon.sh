# wlan-driverd on the kernel's card: a client's status and a survey through its socket, and its /metrics
# scraped on 127.0.0.1, all saying what iw says; Prometheus's own check passes what it serves.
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
# A survey through the daemon: the daemon's card times it, from its request to the kernel's word of its end
# (which, while associated, may come after wlanctl stopped waiting).
iw event -t >"$CASE_OUT/events.txt" 2>&1 &
events=$!
"$WLANCTL" --daemon "$sock" scan >"$CASE_OUT/scan.txt" 2>"$CASE_OUT/scan.err"
check scan-exit "[ $? -eq 0 ]" "wlanctl --daemon scan failed: $(cat "$CASE_OUT/scan.err")"
wait_log "$CASE_OUT/events.txt" "scan finished|scan aborted" 30
check scan-ended "[ $? -eq 0 ]" "the kernel did not end the scan within 30 s"
kill "$events"
scrape() {
  python3 -c 'import sys, urllib.request; sys.stdout.write(urllib.request.urlopen("http://127.0.0.1:9100/metrics", timeout=10).read().decode())'
}
wait_until 20 scrape >/dev/null 2>&1
iw dev wlan0 station dump >"$CASE_OUT/station-before.txt"
scrape >"$CASE_OUT/metrics.txt" 2>"$CASE_OUT/metrics.err"
check metrics-served "[ $? -eq 0 ]" "no /metrics: $(cat "$CASE_OUT/metrics.err")"
iw dev wlan0 station dump >"$CASE_OUT/station-after.txt"
iw dev wlan0 link >"$CASE_OUT/link.txt"
promtool check metrics <"$CASE_OUT/metrics.txt" >"$CASE_OUT/promtool.txt" 2>&1
check metrics-promtool "[ $? -eq 0 ]" "promtool check metrics: $(cat "$CASE_OUT/promtool.txt")"
# sample NAME: the value of the family's one sample; station FILE FIELD: iw's figure (the first word after it).
sample() { awk -v name="$1" 'index($1, name "{") == 1 { print $2 }' "$CASE_OUT/metrics.txt"; }
station() { awk -v field="$2" 'index($0, "\t" field ":") == 1 { sub("^[^:]*:[ \t]*", ""); print $1; exit }' "$1"; }
freq=$(awk '$1 == "freq:" { print $2 }' "$CASE_OUT/link.txt")
info=$(grep '^wlan_link_info{' "$CASE_OUT/metrics.txt")
info_ok=no
bssid=$(ap_addr open wlan1 | tr : -)
[[ $info == *'ssid="bench-open"'* && $info == *"bssid=\"$bssid\""* && $info == *"frequency_mhz=\"$freq\""* &&
  $info == *'mode="infrastructure"'* && $info == *'security="open"'* && $info == *'} 1' ]] && info_ok=yes
check metrics-info "[ $info_ok = yes ]" "'$info', iw's BSSID $bssid and freq $freq"
check_eq metrics-frequency "$((freq * 1000000))" "$(sample wlan_frequency_hertz)"
# A figure the kernel counts up lies between iw's readings before and after the scrape.
between() {
  local name=$1 field=$2 value
  value=$(sample "$name")
  check "metrics-$name" "[ -n '$value' ] && [ '$value' -ge '$(station "$CASE_OUT/station-before.txt" "$field")' ] && [ '$value' -le '$(station "$CASE_OUT/station-after.txt" "$field")' ]" \
    "$name '$value', iw's $field $(station "$CASE_OUT/station-before.txt" "$field") then $(station "$CASE_OUT/station-after.txt" "$field")"
}
between wlan_connected_seconds "connected time"
between wlan_beacon_loss_total "beacon loss"
between wlan_transmit_retries_total "tx retries"
between wlan_transmit_failed_total "tx failed"
# The rate of the last frame received, where the kernel's driver tells it (mac80211_hwsim does not), is one
# of iw's two readings: it may change between them.
rx=$(sample wlan_receive_rate_bytes_per_second)
rx_before=$(station "$CASE_OUT/station-before.txt" "rx bitrate")
rx_after=$(station "$CASE_OUT/station-after.txt" "rx bitrate")
if [ -z "$rx_before$rx_after" ]; then
  check_eq metrics-no-receive-rate "" "$rx"
else
  check metrics-receive-rate "[ -n '$rx' ] && python3 -c 'import sys; r = $rx * 8 / 1e6; sys.exit(min(abs(r - ${rx_before:-0}), abs(r - ${rx_after:-0})) > 0.05)'" \
    "wlan_receive_rate_bytes_per_second '$rx', iw's rx bitrate $rx_before then $rx_after MBit/s"
fi
duration=$(sample wlan_survey_duration_seconds)
check metrics-survey-duration "[ -n '$duration' ] && python3 -c 'import sys; sys.exit(not 0 < $duration < 30)'" \
  "wlan_survey_duration_seconds '$duration' after a scan through the daemon"
check_eq metrics-connected 1 "$(awk '$1 ~ /^wlan_connected\{/ { print $2 }' "$CASE_OUT/metrics.txt")"
check_eq metrics-signal "$(iw dev wlan0 link | awk '$1 == "signal:" { print $2 }')" \
  "$(awk '$1 ~ /^wlan_signal_dbm\{/ { print $2 }' "$CASE_OUT/metrics.txt")"
tx=$(awk '$1 ~ /^wlan_transmit_frames_total\{/ { print $2 }' "$CASE_OUT/metrics.txt")
check metrics-tx-is-kernel "[ -n '$tx' ] && [ '$tx' -le $(cat /sys/class/net/wlan0/statistics/tx_packets) ] && [ '$tx' -gt 0 ]" \
  "wlan_transmit_frames_total '$tx', the kernel's tx_packets $(cat /sys/class/net/wlan0/statistics/tx_packets)"
kill "$daemon"
wait "$daemon"
check daemon-stops "[ $? -eq 0 ]" "wlan-driverd did not stop cleanly on SIGTERM"
