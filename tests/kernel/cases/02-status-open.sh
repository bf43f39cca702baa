# Associated with the open access point: connected, its SSID, its address as BSSID, its channel, the signal
# of iw's link, our own address; hostapd has the station.
connect_open || check connect false "wpa_supplicant did not connect"
iw dev wlan0 link >"$CASE_OUT/iw-link.txt"
start=$(cut -d' ' -f1 /proc/uptime)
wlanctl --json status >"$CASE_OUT/status.json"
check exit "[ $? -eq 0 ]" "wlanctl status failed"
log "one wlanctl status took $(awk -v a="$start" -v b="$(cut -d' ' -f1 /proc/uptime)" 'BEGIN { printf "%.2f", b - a }') s"
ap=$(ap_addr open wlan1)
check_eq iw-connected "$ap" "$(awk '$1 == "Connected" { print $3 }' "$CASE_OUT/iw-link.txt")"
check_eq state connected "$(json "$CASE_OUT/status.json" state)"
check_eq connected true "$(json "$CASE_OUT/status.json" connected)"
check_eq ssid bench-open "$(json "$CASE_OUT/status.json" ssid)"
check_eq bssid "$ap" "$(mac "$(json "$CASE_OUT/status.json" bssid)")"
check_eq channel 1 "$(json "$CASE_OUT/status.json" channel)"
check_eq type "Infrastructure Station" "$(json "$CASE_OUT/status.json" type)"
check_eq mac "$(cat /sys/class/net/wlan0/address)" "$(mac "$(json "$CASE_OUT/status.json" mac)")"
check_eq signal "$(awk '$1 == "signal:" { print $2 }' "$CASE_OUT/iw-link.txt")" "$(json "$CASE_OUT/status.json" signal_dbm)"
ap_cli open list_sta >"$CASE_OUT/list_sta.txt"
check hostapd-station "grep -qi '$(cat /sys/class/net/wlan0/address)' '$CASE_OUT/list_sta.txt'" "hostapd does not list wlan0"
