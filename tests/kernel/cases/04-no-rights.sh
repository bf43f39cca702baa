# A user without CAP_NET_ADMIN: the scan is refused, saying which right is missing; the status still works.
connect_open || check connect false "wpa_supplicant did not connect"
mkdir -p /tmp/nobody && chown 65534:65534 /tmp/nobody
as_nobody() {
  HOME=/tmp/nobody setpriv --reuid=65534 --regid=65534 --clear-groups --inh-caps=-all "$WLANCTL" --card linux "$@"
}
as_nobody --json scan >"$CASE_OUT/scan.out" 2>"$CASE_OUT/scan.err"
rc=$?
log "scan as nobody: status $rc, $(cat "$CASE_OUT/scan.err")"
check scan-refused "[ $rc -ne 0 ]" "a scan without CAP_NET_ADMIN succeeded: $(cat "$CASE_OUT/scan.out")"
check scan-names-right "grep -q CAP_NET_ADMIN '$CASE_OUT/scan.err'" "the refusal does not name CAP_NET_ADMIN: $(cat "$CASE_OUT/scan.err")"
as_nobody --json status >"$CASE_OUT/status.json" 2>"$CASE_OUT/status.err"
check status-works "[ $? -eq 0 ]" "status as nobody failed: $(cat "$CASE_OUT/status.err")"
check_eq status-connected connected "$(json "$CASE_OUT/status.json" state)"
check_eq status-ssid bench-open "$(json "$CASE_OUT/status.json" ssid)"
