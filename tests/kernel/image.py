#!/usr/bin/env python3
"""Makes the bench's boot files from Debian's kernel package.

  image.py vmlinux BZIMAGE OUT   the uncompressed ELF kernel inside a bzImage (QEMU boots it through PVH)
  image.py cpio DIR OUT          DIR as a newc cpio archive (the initramfs), owned by root
"""
import bz2
import gzip
import lzma
import os
import stat
import sys
import zlib


def _decompressors():
    # The payload's magic and a function that decompresses from there, ignoring what follows the stream.
    def xz(data):
        return lzma.LZMADecompressor(format=lzma.FORMAT_XZ).decompress(data)

    def lzma_alone(data):
        return lzma.LZMADecompressor(format=lzma.FORMAT_ALONE).decompress(data)

    def gz(data):
        return zlib.decompressobj(16 + zlib.MAX_WBITS).decompress(data)

    def bzip(data):
        return bz2.BZ2Decompressor().decompress(data)

    return [(b"\xfd7zXZ\x00", xz), (b"\x1f\x8b\x08", gz), (b"BZh", bzip), (b"\x5d\x00\x00\x00", lzma_alone)]


def extract_vmlinux(bzimage, out):
    with open(bzimage, "rb") as f:
        data = f.read()
    for magic, decompress in _decompressors():
        pos = data.find(magic)
        while pos != -1:
            try:
                kernel = decompress(data[pos:])
            except (lzma.LZMAError, zlib.error, OSError, EOFError, ValueError):
                kernel = b""
            if kernel[:4] == b"\x7fELF":
                with open(out + ".part", "wb") as f:
                    f.write(kernel)
                os.replace(out + ".part", out)
                return 0
            pos = data.find(magic, pos + 1)
    print(f"image.py: no compressed ELF kernel found in {bzimage}", file=sys.stderr)
    return 1


def _cpio_entry(name, mode, data=b"", nlink=1):
    fields = [0, mode, 0, 0, nlink, 0, len(data), 0, 0, 0, 0, len(name) + 1, 0]
    header = b"070701" + b"".join(b"%08X" % v for v in fields)
    entry = header + name.encode() + b"\0"
    entry += b"\0" * (-len(entry) % 4)
    entry += data + b"\0" * (-len(data) % 4)
    return entry


def make_cpio(root, out):
    parts = []
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames.sort()
        rel = os.path.relpath(dirpath, root)
        if rel != ".":
            parts.append(_cpio_entry(rel, stat.S_IFDIR | 0o755, nlink=2))
        for name in sorted(filenames):
            path = os.path.join(dirpath, name)
            relname = os.path.normpath(os.path.join(rel, name))
            st = os.lstat(path)
            if stat.S_ISLNK(st.st_mode):
                parts.append(_cpio_entry(relname, stat.S_IFLNK | 0o777, os.readlink(path).encode()))
            else:
                with open(path, "rb") as f:
                    parts.append(_cpio_entry(relname, stat.S_IFREG | stat.S_IMODE(st.st_mode), f.read()))
    parts.append(_cpio_entry("TRAILER!!!", 0))
    with open(out + ".part", "wb") as f:
        f.write(gzip.compress(b"".join(parts), compresslevel=1))
    os.replace(out + ".part", out)
    return 0


def main(argv):
    if len(argv) == 4 and argv[1] == "vmlinux":
        return extract_vmlinux(argv[2], argv[3])
    if len(argv) == 4 and argv[1] == "cpio":
        return make_cpio(argv[2], argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
