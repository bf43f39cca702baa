# Associated with "Café ☕": the SSID comes back as the same UTF-8.
connect_utf8 || check connect false "wpa_supplicant did not connect"
wlanctl --json status >"$CASE_OUT/status.json"
check exit "[ $? -eq 0 ]" "wlanctl status failed"
check_eq state connected "$(json "$CASE_OUT/status.json" state)"
check_eq ssid "Café ☕" "$(json "$CASE_OUT/status.json" ssid)"
check_eq bssid "$(ap_addr utf8 wlan5)" "$(mac "$(json "$CASE_OUT/status.json" bssid)")"
check_eq channel 9 "$(json "$CASE_OUT/status.json" channel)"
