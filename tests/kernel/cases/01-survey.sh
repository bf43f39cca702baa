# The survey lists the access points the kernel's scan found: each BSSID with its SSID (none for the hidden
# one, UTF-8 as sent), its channel, the signal iw reports, AP or ad hoc, and privacy for WEP.
scan_once
wlanctl --json scan --cached >"$CASE_OUT/scan.json"
check exit "[ $? -eq 0 ]" "wlanctl scan --cached failed"
cp "$STATE/scan-dump.txt" "$CASE_OUT/iw-scan-dump.txt"

# namespace interface ssid channel
while read -r ns iface ssid channel; do
  [ "$ssid" = "-" ] && ssid=""
  ssid=${ssid//_/ }
  bssid=$(ap_addr "$ns" "$iface")
  iw_signal=$(iw_bss_field "$bssid" signal)
  check "$iface-in-kernel" "[ -n '$iw_signal' ]" "iw's scan dump has no $bssid"
  check_eq "$iface-listed" "$bssid" "$(mac "$(network "$CASE_OUT/scan.json" "$bssid" bssid)")"
  check_eq "$iface-ssid" "$ssid" "$(network "$CASE_OUT/scan.json" "$bssid" ssid)"
  check_eq "$iface-channel" "$channel" "$(network "$CASE_OUT/scan.json" "$bssid" channel)"
  check_eq "$iface-mode" "AP" "$(network "$CASE_OUT/scan.json" "$bssid" mode)"
  check_eq "$iface-signal" "${iw_signal%%.*}" "$(network "$CASE_OUT/scan.json" "$bssid" signal_dbm)"
done <<'LIST'
open wlan1 bench-open 1
wep wlan2 bench-wep 6
wpa2 wlan3 bench-wpa2 11
hidden wlan4 - 3
utf8 wlan5 Café_☕ 9
multi wlan6 bench-multi-a 4
multi wlan6_1 bench-multi-b 4
LIST

check_eq open-no-privacy false "$(network "$CASE_OUT/scan.json" "$(ap_addr open wlan1)" wep)"
check_eq wep-privacy true "$(network "$CASE_OUT/scan.json" "$(ap_addr wep wlan2)" wep)"

# The IBSS: its cell's BSSID, ad hoc, channel 7.
check_eq ibss-ssid bench-ibss "$(network "$CASE_OUT/scan.json" "$IBSS_BSSID" ssid)"
check_eq ibss-mode "Ad hoc" "$(network "$CASE_OUT/scan.json" "$IBSS_BSSID" mode)"
check_eq ibss-channel 7 "$(network "$CASE_OUT/scan.json" "$IBSS_BSSID" channel)"

# As many networks as the kernel holds.
check_eq count "$(grep -c '^BSS ' "$STATE/scan-dump.txt")" "$(python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["networks"]))' "$CASE_OUT/scan.json")"
