# Radio off then on leaves the interface as it was: the kernel takes an interface down when its radio is
# blocked and leaves it down when it is unblocked, so switching the radio on brings it up again. No
# wpa_supplicant runs here, which would bring it up itself.
sta_disconnect
ip link set wlan0 up
iface_up() { ip link show wlan0 | grep -q '[<,]UP[,>]'; }
wlanctl radio off
check off "[ $? -eq 0 ]" "wlanctl radio off failed"
check kernel-took-it-down "! iface_up" "wlan0 is still up with its radio blocked: $(ip -br link show wlan0)"
wlanctl radio on
check on "[ $? -eq 0 ]" "wlanctl radio on failed"
wait_until 10 iface_up
check up "iface_up" "wlan0 is down after radio off and on: $(ip -br link show wlan0)"
ip link set wlan0 up
