# `wlanctl scan` lists what its own scan found: a network that came up after the last scan must be in it,
# so the list is read only once the kernel says the scan ended.
ap_start spare wlan8 "ssid=bench-late
hw_mode=b
channel=2" || check late-ap false "the late access point did not start"
# Recorded, for the host to replay: the kernel's scan with its end.
record scan --json scan
scan_seen
iw dev wlan0 scan dump >"$STATE/scan-dump.txt"
late=$(ap_addr spare wlan8)
check kernel-found-it "[ -n \"\$(iw_bss_field $late SSID)\" ]" "the kernel's scan did not find $late either"
check_eq listed bench-late "$(network "$RESULTS/recordings/scan.out" "$late" ssid)"
