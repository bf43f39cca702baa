# Associated with the WEP access point through shared-key authentication.
connect_wep || check connect false "wpa_supplicant did not connect"
status_is wep wlan2 bench-wep 6
ap_cli wep all_sta >"$CASE_OUT/all_sta.txt"
check hostapd-station "grep -qi '$(cat /sys/class/net/wlan0/address)' '$CASE_OUT/all_sta.txt'" "hostapd does not list wlan0"
