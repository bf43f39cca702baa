# The bench's surroundings, set up once per boot by init.sh (sourced after lib.sh) before the first case:
# radio 0 is the station (wlan0, in the VM's own namespace, the only interface our programs see); every other
# radio serves from a namespace of its own.
#
#   namespace  interface     network                          channel
#   open       wlan1         "bench-open", open, 802.11g       1
#   wep        wlan2         "bench-wep", WEP 104-bit, 802.11b 6
#   wpa2       wlan3         "bench-wpa2", WPA2-PSK CCMP       11
#   hidden     wlan4         "bench-hidden", SSID not sent     3
#   utf8       wlan5         "Café ☕", open                   9
#   multi      wlan6, -_1    "bench-multi-a", "bench-multi-b"  4
#   ibss       wlan7         IBSS "bench-ibss"                 7
#   spare      wlan8         down, for cases that bring up a network of their own (ap_start spare wlan8 ...)
#
# The station is 10.9.0.2/16; the access point in namespace N of the table above (those that route) 10.9.K.1.
export RADIOS=9
WEP_KEY=0102030405060708090a0b0c0d
WPA2_PSK=bench-passphrase
IBSS_BSSID=02:00:00:00:07:42

ibss_joined() {
  ip netns exec ibss iw dev wlan7 link | grep -q "^Joined IBSS"
}

# connect_NETWORK: the station associated with NETWORK of the table above (scanning its channel only).
connect_open() {
  sta_connect open 'ssid="bench-open"
key_mgmt=NONE
scan_freq=2412'
}

connect_wep() {
  sta_connect wep "ssid=\"bench-wep\"
key_mgmt=NONE
auth_alg=SHARED
wep_key0=$WEP_KEY
wep_tx_keyidx=0
scan_freq=2437"
}

connect_wpa2() {
  sta_connect wpa2 "ssid=\"bench-wpa2\"
key_mgmt=WPA-PSK
proto=RSN
pairwise=CCMP
psk=\"$WPA2_PSK\"
scan_freq=2462"
}

connect_utf8() {
  sta_connect utf8 'ssid="Café ☕"
key_mgmt=NONE
scan_freq=2452'
}

world_setup() {
  log "world: start $(cut -d' ' -f1 /proc/uptime)"
  ap_start open wlan1 "ssid=bench-open
hw_mode=g
channel=1" || return 1
  ip netns exec open ip addr add 10.9.1.1/16 dev wlan1

  ap_start wep wlan2 "ssid=bench-wep
hw_mode=b
channel=6
auth_algs=3
wep_default_key=0
wep_key0=$WEP_KEY" || return 1
  ip netns exec wep ip addr add 10.9.2.1/16 dev wlan2

  ap_start wpa2 wlan3 "ssid=bench-wpa2
hw_mode=g
channel=11
wpa=2
wpa_key_mgmt=WPA-PSK
rsn_pairwise=CCMP
wpa_passphrase=$WPA2_PSK" || return 1
  ip netns exec wpa2 ip addr add 10.9.3.1/16 dev wlan3

  ap_start hidden wlan4 "ssid=bench-hidden
hw_mode=b
channel=3
beacon_int=25
ignore_broadcast_ssid=1" || return 1

  ap_start utf8 wlan5 "ssid2=\"Café ☕\"
utf8_ssid=1
hw_mode=b
channel=9" || return 1
  ip netns exec utf8 ip addr add 10.9.5.1/16 dev wlan5

  ap_start multi wlan6 "ssid=bench-multi-a
hw_mode=b
channel=4
bss=wlan6_1
ssid=bench-multi-b" || return 1

  local phy
  phy=$(phy_of wlan7)
  ip netns add ibss
  iw phy "$phy" set netns name ibss
  ip netns exec ibss iw dev wlan7 set type ibss
  ip netns exec ibss ip link set wlan7 up
  ip netns exec ibss iw dev wlan7 ibss join bench-ibss 2442 fixed-freq "$IBSS_BSSID" beacon-interval 25 || return 1

  # The IBSS looks for its cell on the channel before it makes it: wait until it has joined.
  wait_until 30 ibss_joined || return 1
  phy=$(phy_of wlan8)
  ip netns add spare
  iw phy "$phy" set netns name spare
  ip netns exec spare ip link set lo up

  log "world: APs up $(cut -d' ' -f1 /proc/uptime)"
  ip addr add 10.9.0.2/16 dev wlan0
  ip link set wlan0 up
}
