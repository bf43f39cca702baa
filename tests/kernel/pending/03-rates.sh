# 802.11g rates: the survey lists the open access point's OFDM rates (6 to 54 Mbit/s), and the status the
# transmit rate iw reports. Today only 1, 2, 5.5 and 11 Mbit/s are named: the rest are empty.
scan_once
wlanctl --json scan --cached >"$CASE_OUT/scan.json"
rates=$(network "$CASE_OUT/scan.json" "$(ap_addr open wlan1)" rates)
log "bench-open's rates: '$rates'"
check survey-54 "echo '$rates' | grep -q '54'" "no 54 Mbit/s in '$rates'"
check survey-no-empty "! echo '$rates' | grep -Eq '(^|, )(,|$)'" "empty rates in '$rates'"
connect_open || check connect false "wpa_supplicant did not connect"
iw_rate=$(iw dev wlan0 link | awk '$1 == "tx" && $2 == "bitrate:" { print $3 }')
wlanctl --json status >"$CASE_OUT/status.json"
log "iw's tx bitrate $iw_rate, wlanctl's rate_mbps $(json "$CASE_OUT/status.json" rate_mbps), rate '$(json "$CASE_OUT/status.json" rate)'"
check status-rate "python3 -c 'import sys; sys.exit(0 if abs(float(sys.argv[1]) - float(sys.argv[2])) < 0.01 else 1)' '$iw_rate' '$(json "$CASE_OUT/status.json" rate_mbps)' 2>/dev/null" \
  "rate_mbps $(json "$CASE_OUT/status.json" rate_mbps), iw's tx bitrate $iw_rate"
