# The access point goes away (hostapd disables it): once the kernel says the link is lost, `wlanctl status`
# says so too; the access point comes back for whatever runs after.
connect_open || check connect false "wpa_supplicant did not connect"
wlanctl --json status >"$CASE_OUT/before.json"
check_eq connected-before true "$(json "$CASE_OUT/before.json" connected)"
ap_cli open disable >"$CASE_OUT/disable.txt"
lost() { ! iw dev wlan0 link | grep -q '^Connected'; }
wait_until 30 lost
check kernel-lost "lost" "iw still shows a link 30 s after the access point went: $(iw dev wlan0 link | head -1)"
wlanctl --json status >"$CASE_OUT/after.json"
check_eq connected-after false "$(json "$CASE_OUT/after.json" connected)"
check_eq state-after disconnected "$(json "$CASE_OUT/after.json" state)"
check_eq bssid-after "" "$(json "$CASE_OUT/after.json" bssid)"
ap_cli open enable >"$CASE_OUT/enable.txt"
enabled() { ap_cli open status | grep -q '^state=ENABLED'; }
wait_until 30 enabled
check access-point-back "enabled" "hostapd did not enable bench-open again"
