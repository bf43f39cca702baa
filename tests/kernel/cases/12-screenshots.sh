# The README's pictures of the kernel's card: the utility, headless on the associated interface, shows its
# Status page once refreshed and its Site Survey after a Rescan, which stays on the progress dialog until
# the kernel's scan has ended (a headless wait takes real time on the kernel's card).
connect_open || check connect false "wpa_supplicant did not connect"
cat >"$CASE_OUT/shots.script" <<'SCRIPT'
wait 5500
shot linux-status.png
tab 2
click 1048
wait 25000
shot linux-survey.png
dump
SCRIPT
(cd "$CASE_OUT" && QT_QPA_PLATFORM=offscreen HOME=$STATE/wlanutil-home XDG_RUNTIME_DIR=$STATE \
  "$WLANUTIL" --card linux --headless --script shots.script >dump.json 2>wlanutil.err)
check exit "[ $? -eq 0 ]" "wlanutil failed: $(cat "$CASE_OUT/wlanutil.err")"
check status-shot "[ -s '$CASE_OUT/linux-status.png' ]" "no picture of the Status page"
check survey-shot "[ -s '$CASE_OUT/linux-survey.png' ]" "no picture of the Site Survey"
last=$(grep '^{' "$CASE_OUT/dump.json" | tail -1)
check survey-listed "echo '$last' | grep -q '\"bench-open\"'" "the Site Survey does not list bench-open"
check dialog-gone "! echo '$last' | grep -q 'Processing'" "the progress dialog is still open after 25 s"
