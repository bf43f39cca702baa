# The radio's state is the kernel's, not the stored switch: blocked with rfkill behind our back,
# `wlanctl radio` says off.
idx=$(basename "$(ls -d /sys/class/ieee80211/"$(phy_of wlan0)"/rfkill*)")
idx=${idx#rfkill}
rfkill block "$idx"
wlanctl --json radio >"$CASE_OUT/blocked.json"
rfkill unblock "$idx"
check_eq off-when-blocked off "$(json "$CASE_OUT/blocked.json" radio)"
wlanctl --json radio >"$CASE_OUT/unblocked.json"
check_eq on-when-unblocked on "$(json "$CASE_OUT/unblocked.json" radio)"
ip link set wlan0 up
