# The utility, headless on the kernel's card: its Status page shows the link.
connect_open || check connect false "wpa_supplicant did not connect"
printf 'dump\n' >"$CASE_OUT/status.script"
QT_QPA_PLATFORM=offscreen HOME=$STATE/wlanutil-home XDG_RUNTIME_DIR=$STATE \
  "$WLANUTIL" --card linux --headless --script "$CASE_OUT/status.script" >"$CASE_OUT/dump.json" 2>"$CASE_OUT/wlanutil.err"
check exit "[ $? -eq 0 ]" "wlanutil failed: $(cat "$CASE_OUT/wlanutil.err")"
texts() {
  python3 - "$CASE_OUT/dump.json" <<'PY'
import json, sys
def walk(v):
    if isinstance(v, dict):
        if isinstance(v.get("text"), str):
            print(v["text"])
        for x in v.values():
            walk(x)
    elif isinstance(v, list):
        for x in v:
            walk(x)
for line in open(sys.argv[1], encoding="utf-8"):
    line = line.strip()
    if line.startswith("{"):
        walk(json.loads(line))
PY
}
texts >"$CASE_OUT/texts.txt"
check ssid-shown "grep -qx 'bench-open' '$CASE_OUT/texts.txt'" "no control shows bench-open"
bssid=$(ap_addr open wlan1 | tr 'a-f:' 'A-F-')
check bssid-shown "grep -qix 'Connected: $bssid' '$CASE_OUT/texts.txt'" "no control shows 'Connected: $bssid'"
