# Power saving's state is the kernel's, not the store's: switched on with iw, `wlanctl power` does not say
# off.
connect_open || check connect false "wpa_supplicant did not connect"
iw dev wlan0 set power_save on
log "iw: $(iw dev wlan0 get power_save)"
wlanctl --json power >"$CASE_OUT/on.json"
check on "[ \"\$(json '$CASE_OUT/on.json' power)\" = max ] || [ \"\$(json '$CASE_OUT/on.json' power)\" = fast ]" \
  "power is '$(json "$CASE_OUT/on.json" power)' with the kernel's power saving on"
iw dev wlan0 set power_save off
wlanctl --json power >"$CASE_OUT/off.json"
check_eq off off "$(json "$CASE_OUT/off.json" power)"
