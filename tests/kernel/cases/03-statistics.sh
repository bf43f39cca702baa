# The counters move with real traffic across the air and are the interface's own: a ping to the access
# point's namespace, and wlanctl's figures between the kernel's before and after.
connect_open || check connect false "wpa_supplicant did not connect"
sys() { cat "/sys/class/net/wlan0/statistics/$1"; }
wlanctl --json stats >"$CASE_OUT/before.json"
check exit-before "[ $? -eq 0 ]" "wlanctl stats failed"
ping -c 20 -A -w 30 10.9.1.1 >"$CASE_OUT/ping.txt"
check ping "[ $? -eq 0 ]" "no answer from 10.9.1.1 across the air: $(tail -n 2 "$CASE_OUT/ping.txt")"
tx_low=$(sys tx_packets) rx_low=$(sys rx_packets) txb_low=$(sys tx_bytes) rxb_low=$(sys rx_bytes)
wlanctl --json stats >"$CASE_OUT/after.json"
check exit-after "[ $? -eq 0 ]" "wlanctl stats failed"
tx_high=$(sys tx_packets) rx_high=$(sys rx_packets) txb_high=$(sys tx_bytes) rxb_high=$(sys rx_bytes)
tx0=$(json "$CASE_OUT/before.json" tx_success) tx1=$(json "$CASE_OUT/after.json" tx_success)
rx0=$(json "$CASE_OUT/before.json" rx_success) rx1=$(json "$CASE_OUT/after.json" rx_success)
check tx-moved "[ $((tx1 - tx0)) -ge 20 ]" "tx_success went from $tx0 to $tx1 over 20 pings"
check rx-moved "[ $((rx1 - rx0)) -ge 20 ]" "rx_success went from $rx0 to $rx1 over 20 pings"
check tx-is-kernel "[ $tx_low -le $tx1 ] && [ $tx1 -le $tx_high ]" "tx_success $tx1, the kernel's tx_packets $tx_low..$tx_high"
check rx-is-kernel "[ $rx_low -le $rx1 ] && [ $rx1 -le $rx_high ]" "rx_success $rx1, the kernel's rx_packets $rx_low..$rx_high"
b=$(json "$CASE_OUT/after.json" bytes_sent)
check bytes-sent-is-kernel "[ $txb_low -le $b ] && [ $b -le $txb_high ]" "bytes_sent $b, the kernel's tx_bytes $txb_low..$txb_high"
b=$(json "$CASE_OUT/after.json" bytes_received)
check bytes-received-is-kernel "[ $rxb_low -le $b ] && [ $b -le $rxb_high ]" "bytes_received $b, the kernel's rx_bytes $rxb_low..$rxb_high"
