#!/usr/bin/env bash
# Boots Debian's own kernel under QEMU and runs one script in it.
#
#   vm.sh [--timeout SECONDS] RESULTS_DIR SCRIPT [ARG...]
#
# The kernel is the image package that linux-image-amd64 depends on, fetched with `apt-get download` and unpacked
# (never installed) into ~/.cache/wlan-kernel/VERSION/, together with its uncompressed vmlinux and a small
# initramfs (static busybox, the virtio and 9p modules). In the VM the host's root is shared read-only under a
# tmpfs overlay, so the host's programs and the build tree run unchanged; RESULTS_DIR is shared read-write at
# /results. SCRIPT (a host path) runs as `bash SCRIPT /results ARG...` once the VM's root is up; its exit status is
# vm.sh's. The VM powers off after it, and QEMU is bounded by a watchdog either way.
#
# Exit status: SCRIPT's, 124 when the watchdog ended QEMU, 125 when the VM failed before SCRIPT ended, 77 when a
# prerequisite is missing on the host (nothing booted). The kernel console is RESULTS_DIR/console.log; it is printed
# when the VM did not end by itself.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
timeout_s=${WLAN_VM_TIMEOUT:-480}
if [ "${1:-}" = "--timeout" ]; then
  timeout_s=$2
  shift 2
fi
if [ $# -lt 2 ]; then
  echo "usage: vm.sh [--timeout SECONDS] RESULTS_DIR SCRIPT [ARG...]" >&2
  exit 2
fi
results=$(mkdir -p "$1" && cd "$1" && pwd)
script=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
shift 2

skip() {
  echo "vm.sh: SKIP: $*" >&2
  exit 77
}

for tool in qemu-system-x86_64 dpkg-deb apt-get apt-cache depmod modprobe python3 timeout flock; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/deps.sh installs the bench's packages)"
done
busybox=/bin/busybox
if ! file -L "$busybox" 2>/dev/null | grep -q "statically linked"; then
  skip "no static busybox at $busybox (package busybox-static)"
fi

cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/wlan-kernel
mkdir -p "$cache_root"

# The kernel: the image package linux-image-amd64 depends on, else the newest one already prepared.
package=${WLAN_KERNEL_PACKAGE:-$(apt-cache depends linux-image-amd64 2>/dev/null |
  awk '$1 == "Depends:" && $2 ~ /^linux-image-/ { print $2; exit }')}
if [ -z "$package" ]; then
  ready=$(find "$cache_root" -mindepth 2 -maxdepth 2 -name .ready | sort -V | tail -n 1)
  [ -n "$ready" ] || skip "apt-cache does not know linux-image-amd64 and no kernel is prepared in $cache_root"
  package=linux-image-$(basename "$(dirname "$ready")")
fi
version=${package#linux-image-}
cache=$cache_root/$version

prepare_kernel() {
  local dl
  dl=$(mktemp -d)
  # apt fetches as its own user when it can write here.
  chmod 0777 "$dl"
  echo "vm.sh: fetching $package" >&2
  (cd "$dl" && apt-get download -q "$package" >&2) || { rm -rf "$dl"; skip "apt-get download $package failed"; }
  rm -rf "$cache/root" "$cache/initramfs.cpio.gz"
  mkdir -p "$cache/root"
  dpkg-deb -x "$dl"/*.deb "$cache/root"
  rm -rf "$dl"
  depmod -b "$cache/root" "$version"
  python3 "$here/image.py" vmlinux "$cache/root/boot/vmlinuz-$version" "$cache/vmlinux" ||
    echo "vm.sh: no ELF kernel found, booting the compressed image through the BIOS loader" >&2
  touch "$cache/.ready"
}

prepare_initramfs() {
  # The initramfs: busybox, the modules that reach the 9p shares and the overlay, in load order.
  local tree=$cache/initramfs
  rm -rf "$tree"
  mkdir -p "$tree/bin" "$tree/modules" "$tree/proc" "$tree/sys" "$tree/dev"
  cp "$busybox" "$tree/bin/busybox"
  cp "$here/initramfs-init.sh" "$tree/init"
  chmod 0755 "$tree/init"
  modprobe -d "$cache/root" -S "$version" --show-depends -a virtio_pci 9pnet_virtio 9p overlay |
    awk '$1 == "insmod" { print $2 }' | awk '!seen[$0]++' | while read -r ko; do
      cp "$ko" "$tree/modules/"
      basename "$ko" >>"$tree/modules/order"
    done
  python3 "$here/image.py" cpio "$tree" "$cache/initramfs.cpio.gz"
}

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
[ -f "$cache/.ready" ] || prepare_kernel
if [ ! -f "$cache/initramfs.cpio.gz" ] || [ "$here/initramfs-init.sh" -nt "$cache/initramfs.cpio.gz" ]; then
  prepare_initramfs
fi
flock -u 9

kernel=$cache/vmlinux
[ -f "$kernel" ] || kernel=$cache/root/boot/vmlinuz-$version

# What runs as PID 1 once the VM's root is up: SCRIPT, then its status to the results share, then power off.
rm -f "$results/exit-status"
{
  echo "export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8"
  printf 'bash %q /results' "$script"
  printf ' %q' "$@"
  echo
  echo 'echo $? >/results/exit-status'
  echo 'sync'
  echo '/bin/busybox poweroff -f'
} >"$results/.vm-run"

# The VM gets fresh /tmp, /run and /var/tmp: the folders of SCRIPT and of any folder among ARG... (a checkout
# and its build tree may lie under /tmp) are bound in again from the host's root.
keep=()
for path in "$(dirname "$script")" "$@"; do
  [ -d "$path" ] || continue
  path=$(cd "$path" && pwd -P)
  case "$path" in
    *[[:space:],]*) echo "vm.sh: a folder the VM needs has a blank or a comma in its name: $path" >&2; exit 2 ;;
  esac
  keep+=("$path")
done
keep_list=$(IFS=,; echo "${keep[*]}")

# A KVM that cannot run this kernel is worse than none: nested under another hypervisor it has been seen to
# stop at boot ("KVM internal error ... emulation failure") and leave the VM hanging until its bound. A boot
# without an initramfs panics at once and, with -no-reboot, ends QEMU: when that works, KVM is used.
kvm_runs_the_kernel() {
  timeout --kill-after=5 15 qemu-system-x86_64 -machine q35,accel=kvm -cpu max -m 256 \
    -nographic -monitor none -serial stdio -no-reboot -nic none \
    -kernel "$kernel" -append "console=ttyS0 panic=-1" </dev/null >"$results/kvm-probe.log" 2>&1 &&
    ! grep -q 'KVM internal error' "$results/kvm-probe.log"
}
accel=tcg
if [ -w /dev/kvm ] && [ -z "${WLAN_VM_NO_KVM:-}" ]; then
  if kvm_runs_the_kernel; then
    accel=kvm
  else
    echo "vm.sh: /dev/kvm cannot run the kernel (see $results/kvm-probe.log); emulating" >&2
  fi
fi
status=0
timeout --kill-after=10 "$timeout_s" qemu-system-x86_64 \
  -machine "q35,accel=$accel" -cpu max -smp 2 -m 1024 \
  -nographic -monitor none -serial stdio -no-reboot -nic none \
  -kernel "$kernel" -initrd "$cache/initramfs.cpio.gz" \
  -append "console=ttyS0 panic=-1 loglevel=4 wlan.modules=$cache/root/lib/modules/$version wlan.keep=$keep_list" \
  -virtfs "local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap" \
  -virtfs "local,path=$results,mount_tag=results,security_model=none,multidevs=remap" \
  </dev/null >"$results/console.log" 2>&1 || status=$?

if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  echo "vm.sh: the VM did not end within ${timeout_s} s; its console:" >&2
  tail -n 60 "$results/console.log" >&2
  exit 124
fi
if [ ! -f "$results/exit-status" ]; then
  echo "vm.sh: the VM ended (QEMU status $status) before the script did; its console:" >&2
  tail -n 60 "$results/console.log" >&2
  exit 125
fi
exit "$(cat "$results/exit-status")"
