# An associated link has a quality, the kernel's reading of its signal.
connect_open || check connect false "wpa_supplicant did not connect"
wlanctl --json status >"$CASE_OUT/status.json"
quality=$(json "$CASE_OUT/status.json" quality)
log "quality: $quality"
check quality "[ '$quality' != null ] && [ '$quality' -gt 0 ] 2>/dev/null" "quality is '$quality' on a link at $(json "$CASE_OUT/status.json" signal_dbm) dBm"
