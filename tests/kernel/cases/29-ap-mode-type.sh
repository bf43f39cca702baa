# An interface in AP mode is not an infrastructure station: run in the open access point's namespace,
# where wlan1 is the only interface.
ip netns exec open "$WLANCTL" --card linux --json status >"$CASE_OUT/status.json" 2>"$CASE_OUT/status.err"
check exit "[ $? -eq 0 ]" "wlanctl status on the AP failed: $(cat "$CASE_OUT/status.err")"
check_eq adapter wlan1 "$(json "$CASE_OUT/status.json" adapter)"
type=$(json "$CASE_OUT/status.json" type)
log "AP-mode interface's type: $type"
case "$type" in "AP ("*) ap=yes ;; *) ap=no ;; esac
check_eq access-point-type yes "$ap"
