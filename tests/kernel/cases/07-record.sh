# Recordings made on the real kernel, for the host to replay after the VM ends (`record` in lib.sh; a
# recorded scan is made by 21-scan-waits-for-its-end).
connect_open || check connect false "wpa_supplicant did not connect"
scan_once
record status --json status
record scan-cached --json scan --cached
record stats --json stats --interval 3
record version --json version
