# A scan asked for while the kernel is still scanning (someone else's) waits for it instead of failing on
# the trigger's EBUSY.
iw event -t >"$CASE_OUT/events.txt" 2>&1 &
events=$!
# (A scan still running from before answers EBUSY to iw too: wait for it to end.)
wait_until 30 iw dev wlan0 scan trigger >/dev/null 2>&1
check iw-trigger "[ $? -eq 0 ]" "iw could not start a scan in 30 s"
wlanctl --json scan >"$CASE_OUT/scan.json" 2>"$CASE_OUT/scan.err"
rc=$?
log "wlanctl scan during a scan: status $rc, $(cat "$CASE_OUT/scan.err")"
check exit "[ $rc -eq 0 ]" "wlanctl scan failed while the kernel scanned: $(cat "$CASE_OUT/scan.err")"
check listed "[ \"\$(network '$CASE_OUT/scan.json' '$(ap_addr open wlan1)' ssid)\" = bench-open ]" "bench-open is not listed"
wait_log "$CASE_OUT/events.txt" "scan finished|scan aborted" 30 && scan_seen
kill "$events"
