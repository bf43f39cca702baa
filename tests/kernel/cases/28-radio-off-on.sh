# Radio off then on leaves the interface as it was: up, and associated again, not down.
connect_open || check connect false "wpa_supplicant did not connect"
wlanctl radio off
check off "[ $? -eq 0 ]" "wlanctl radio off failed"
wlanctl radio on
check on "[ $? -eq 0 ]" "wlanctl radio on failed"
iface_up() { ip link show wlan0 | grep -q '[<,]UP[,>]'; }
wait_until 10 iface_up
check up "iface_up" "wlan0 is down after radio off and on: $(ip -br link show wlan0)"
linked() { iw dev wlan0 link | grep -q '^Connected'; }
wait_until 30 linked
check associated "linked" "wlan0 did not associate again within 30 s"
ip link set wlan0 up
