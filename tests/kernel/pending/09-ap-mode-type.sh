# An interface in AP mode is not an infrastructure station: run in the open access point's namespace,
# where wlan1 is the only interface. Today it reads "Infrastructure Station".
ip netns exec open "$WLANCTL" --card linux --json status >"$CASE_OUT/status.json" 2>"$CASE_OUT/status.err"
check exit "[ $? -eq 0 ]" "wlanctl status on the AP failed: $(cat "$CASE_OUT/status.err")"
check_eq adapter wlan1 "$(json "$CASE_OUT/status.json" adapter)"
type=$(json "$CASE_OUT/status.json" type)
log "AP-mode interface's type: $type"
check not-station "[ '$type' != 'Infrastructure Station' ]" "the access point's interface reads '$type'"
