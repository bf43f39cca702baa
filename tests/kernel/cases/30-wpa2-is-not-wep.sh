# A WPA2 network is not a WEP one: the survey's `wep` is the record's privacy bit, true for both, and its
# `security` says which it is, as the access points' RSN elements do.
scan_once
wlanctl --json scan --cached >"$CASE_OUT/scan.json"
wpa2=$(ap_addr wpa2 wlan3)
check_eq wpa2-privacy true "$(network "$CASE_OUT/scan.json" "$wpa2" wep)"
check rsn-in-beacon "iw_bss_field $wpa2 RSN | grep -q ." "iw shows no RSN element for $wpa2"
check_eq wpa2-security WPA2 "$(network "$CASE_OUT/scan.json" "$wpa2" security)"
check_eq wep-security WEP "$(network "$CASE_OUT/scan.json" "$(ap_addr wep wlan2)" security)"
check_eq open-security open "$(network "$CASE_OUT/scan.json" "$(ap_addr open wlan1)" security)"
