# A WPA2 network is not a WEP one: today the survey's `wep` is the privacy bit, true for WPA2 as well.
scan_once
wlanctl --json scan --cached >"$CASE_OUT/scan.json"
check_eq wpa2-not-wep false "$(network "$CASE_OUT/scan.json" "$(ap_addr wpa2 wlan3)" wep)"
check_eq wep-is-wep true "$(network "$CASE_OUT/scan.json" "$(ap_addr wep wlan2)" wep)"
