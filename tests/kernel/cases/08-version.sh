# The driver's version is the kernel's (cfg80211 gives ethtool the kernel release): its first two numbers.
wlanctl --json version >"$CASE_OUT/version.json"
check exit "[ $? -eq 0 ]" "wlanctl version failed"
release=$(uname -r)
major=${release%%.*}
rest=${release#*.}
minor=${rest%%[!0-9]*}
driver=$(json "$CASE_OUT/version.json" driver)
log "kernel $release, wlanctl's driver: $driver"
check driver-is-kernel "echo '$driver' | grep -Eq '^0*$major\.0*$minor([^0-9]|$)'" "driver '$driver' for kernel $release"
