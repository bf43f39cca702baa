# Recordings made on the real kernel, for the host to replay after the VM ends: for each, the arguments
# (NAME.args), what wlanctl printed here (NAME.out) and the recording (NAME.jsonl).
connect_open || check connect false "wpa_supplicant did not connect"
scan_once
mkdir -p "$RESULTS/recordings"
record() {
  local name=$1
  shift
  printf '%s\n' "$@" >"$RESULTS/recordings/$name.args"
  wlanctl --record "$RESULTS/recordings/$name.jsonl" "$@" >"$RESULTS/recordings/$name.out"
  check "$name" "[ $? -eq 0 ] && [ -s '$RESULTS/recordings/$name.jsonl' ]" "wlanctl $* did not record"
}
record status --json status
record scan --json scan
record scan-cached --json scan --cached
record stats --json stats
record version --json version
