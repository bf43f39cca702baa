# Associated with the WPA2-PSK access point: hostapd has the station authorized once the handshake is done.
connect_wpa2 || check connect false "wpa_supplicant did not connect"
status_is wpa2 wlan3 bench-wpa2 11
ap_cli wpa2 all_sta >"$CASE_OUT/all_sta.txt"
check hostapd-authorized "grep -A 3 -i '$(cat /sys/class/net/wlan0/address)' '$CASE_OUT/all_sta.txt' | grep -q 'AUTHORIZED'" "hostapd has no authorized wlan0"
ping -c 3 -A -w 20 10.9.3.1 >"$CASE_OUT/ping.txt"
check ping-encrypted "[ $? -eq 0 ]" "no answer from 10.9.3.1 over CCMP"
