#!/bin/busybox sh
# PID 1 of the bench's initramfs: loads the virtio and 9p modules, builds the VM's root (the host's root read-only
# under a tmpfs overlay), mounts the results share, binds the kernel package's modules in and hands over to
# /results/.vm-run with switch_root. Any failure on the way powers the VM off, so QEMU never waits for its watchdog.
/bin/busybox --install -s /bin
export PATH=/bin

fail() {
  echo "initramfs: $*"
  poweroff -f
}

mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
echo "initramfs: up after $(cut -d' ' -f1 /proc/uptime) s"

while read -r module; do
  insmod "/modules/$module" || fail "insmod $module failed"
done </modules/order

modules_dir=
keep=
# shellcheck disable=SC2013
for arg in $(cat /proc/cmdline); do
  case "$arg" in
    wlan.modules=*) modules_dir=${arg#wlan.modules=} ;;
    wlan.keep=*) keep=${arg#wlan.keep=} ;;
  esac
done
[ -n "$modules_dir" ] || fail "no wlan.modules= on the kernel command line"

mkdir -p /host /rw /newroot
mount -t 9p -o trans=virtio,version=9p2000.L,msize=512000,cache=loose,ro hostroot /host || fail "cannot mount the host's root"
mount -t tmpfs -o size=256m,mode=0755 tmpfs /rw || fail "cannot mount the overlay's tmpfs"
mkdir -p /rw/upper /rw/work
mount -t overlay -o lowerdir=/host,upperdir=/rw/upper,workdir=/rw/work overlay /newroot || fail "cannot mount the overlay"

for d in tmp run var/run var/tmp; do
  [ -L "/newroot/$d" ] && continue
  mkdir -p "/newroot/$d"
  mount -t tmpfs -o mode=1777 tmpfs "/newroot/$d"
done
# The host's folders the run needs (the checkout, the build tree), even where a fresh tmpfs now lies over them.
for path in $(echo "$keep" | tr ',' ' '); do
  mkdir -p "/newroot$path" && mount -o bind "/host$path" "/newroot$path" || fail "cannot bind $path"
done
mkdir -p /newroot/results
mount -t 9p -o trans=virtio,version=9p2000.L,msize=512000 results /newroot/results || fail "cannot mount the results share"

version=$(uname -r)
mkdir -p "/newroot/lib/modules/$version"
# From the host's side: the kernel's cache may lie under a folder that has a fresh tmpfs in the VM (/var/tmp).
mount -o bind "/host$modules_dir" "/newroot/lib/modules/$version" || fail "cannot bind the modules of $version"

mount --move /proc /newroot/proc
mount --move /sys /newroot/sys
mount --move /dev /newroot/dev
[ -f /newroot/results/.vm-run ] || fail "no /results/.vm-run"
exec switch_root /newroot /bin/bash /results/.vm-run
