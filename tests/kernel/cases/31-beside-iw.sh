# A benchmark, not a test: wlanctl beside the kernel's own tool on the same questions, each pair of
# programs run in turn in the same minute, so that the emulation's pace counts alike for both.
#   wlanctl --card linux status   beside  iw dev wlan0 link
#   wlanctl --card linux scan --cached   beside  iw dev wlan0 scan dump
#   wlanctl --version   beside  iw --version          (the start alone)
#   the C++ floor   beside  iw --version              (what any C++ program pays to start: a program that
#                                                      links the C++ runtime only, built with the benchmarks)
# Each line gives both medians and their ratio beside the aim of 1.5 (also in $RESULTS/beside-iw.txt). A
# miss is a figure to read, never a failed case: only that every command answered is checked.
#
# Then the same pairs once more with the programs' addresses fixed (setarch -R, for both sides alike). The VM
# has no KVM: QEMU translates each piece of a program's code the first time it runs at an address, and with
# the addresses randomised every run is a first time, so the plain pairs weigh how much distinct code a
# program runs rather than how fast it runs. With the addresses fixed, the runs after the first reuse the
# translations, and the pair compares the programs' work as the emulated processor does it.
RUNS=${WLAN_BESIDE_IW_RUNS:-9}
AIM=1.5

# elapsed_us COMMAND...: the microseconds COMMAND took, its output discarded; status 1 when it failed.
elapsed_us() {
  local start=$EPOCHREALTIME end
  "$@" >/dev/null 2>&1 || return 1
  end=$EPOCHREALTIME
  echo $((${end/./} - ${start/./}))
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# take_turns OURS THEIRS OUT: runs the two commands in turn RUNS times, each run's microseconds appended to
# OUT.ours and OUT.theirs; status 1 when any run failed.
take_turns() {
  local ours=$1 theirs=$2 out=$3 t failed=0
  : >"$out.ours"
  : >"$out.theirs"
  for _ in $(seq "$RUNS"); do
    # shellcheck disable=SC2086
    t=$(elapsed_us $ours) && echo "$t" >>"$out.ours" || failed=1
    # shellcheck disable=SC2086
    t=$(elapsed_us $theirs) && echo "$t" >>"$out.theirs" || failed=1
  done
  return $failed
}

# beside NAME "OURS..." "THEIRS..." [fixed]: runs the two commands in turn RUNS times and logs their
# medians; with "fixed", in a shell whose children all run at fixed addresses.
beside() {
  local name=$1 ours=$2 theirs=$3 out=$CASE_OUT/$1 failed=0
  if [ "${4:-}" = fixed ]; then
    name="$name (addresses fixed)"
    out=$out-fixed
    setarch "$(uname -m)" -R bash -c "RUNS=$RUNS; $(declare -f elapsed_us take_turns); take_turns \"\$@\"" \
      take_turns "$ours" "$theirs" "$out" || failed=1
  else
    take_turns "$ours" "$theirs" "$out" || failed=1
  fi
  check "$(basename "$out")-answered" "[ $failed -eq 0 ]" "a run of '$ours' or '$theirs' failed"
  awk -v name="$name" -v ours="$ours" -v theirs="$theirs" -v aim="$AIM" -v runs="$RUNS" \
    -v a="$(median <"$out.ours")" -v b="$(median <"$out.theirs")" 'BEGIN {
      ratio = b > 0 ? a / b : 0
      printf "%s: %s %.1f ms, %s %.1f ms (medians of %d), ratio %.2f (aim <= %.1f, %s)\n", name, ours, a / 1000,
        theirs, b / 1000, runs, ratio, aim, ratio <= aim ? "met" : "missed"
    }' | tee -a "$RESULTS/beside-iw.txt" | sed 's/^/# /'
}

connect_open || check connect false "wpa_supplicant did not connect"
scan_once || check scan false "the kernel's scan failed"
beside status "$WLANCTL --card linux status" "iw dev wlan0 link"
beside scan-cached "$WLANCTL --card linux scan --cached" "iw dev wlan0 scan dump"
beside version "$WLANCTL --version" "iw --version"
floor=$BUILD/bench/programs/wlanctl/wlanctl_cxx_floor
if [ -x "$floor" ]; then
  beside cxx-floor "$floor" "iw --version"
else
  echo "# cxx-floor: $floor is not built (a build with the benchmarks has it)"
fi
beside status "$WLANCTL --card linux status" "iw dev wlan0 link" fixed
beside scan-cached "$WLANCTL --card linux scan --cached" "iw dev wlan0 scan dump" fixed
beside version "$WLANCTL --version" "iw --version" fixed
