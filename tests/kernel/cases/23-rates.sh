# 802.11g rates: the survey names the open access point's OFDM rates (as many as the card's record holds,
# eight), and the status names the transmit rate, one of 802.11g's, not only 1, 2, 5.5 and 11 Mbit/s.
scan_once
wlanctl --json scan --cached >"$CASE_OUT/scan.json"
rates=$(network "$CASE_OUT/scan.json" "$(ap_addr open wlan1)" rates)
log "bench-open's rates: '$rates'"
check survey-ofdm "echo '$rates' | grep -q '6M'" "no 6 Mbit/s in '$rates'"
check survey-no-empty "! echo '$rates' | grep -Eq '(^|, )(,|$)'" "empty rates in '$rates'"
connect_open || check connect false "wpa_supplicant did not connect"
iw_rate=$(iw dev wlan0 link | awk '$1 == "tx" && $2 == "bitrate:" { print $3 }')
wlanctl --json status >"$CASE_OUT/status.json"
log "iw's tx bitrate $iw_rate, wlanctl's rate_mbps $(json "$CASE_OUT/status.json" rate_mbps), rate '$(json "$CASE_OUT/status.json" rate)'"
# The rate adapts from frame to frame (minstrel): any of 802.11g's, not necessarily the one iw saw just before.
rate=$(json "$CASE_OUT/status.json" rate_mbps)
check status-rate "echo ' 1 2 5.5 11 6 9 12 18 24 36 48 54 ' | grep -q \" \${rate%.0} \"" "rate_mbps '$rate' (rate '$(json "$CASE_OUT/status.json" rate)'), iw's tx bitrate $iw_rate"
