# `wlanctl power fast` switches the kernel's power saving on, or fails: never success with the kernel's
# left off.
connect_open || check connect false "wpa_supplicant did not connect"
iw dev wlan0 set power_save off
wlanctl power fast >"$CASE_OUT/out.txt" 2>&1
rc=$?
state=$(iw dev wlan0 get power_save)
log "wlanctl power fast: status $rc; iw: $state"
check taken "[ $rc -ne 0 ] || echo '$state' | grep -q ': on'" "wlanctl power fast succeeded and iw says '$state'"
iw dev wlan0 set power_save off
