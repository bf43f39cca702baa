#!/usr/bin/env python3
"""Usage: tidy-cached.py [BUILD_DIR [JOBS [FOLDER...]]]

Runs clang-tidy over the project's own sources in a compile database, in parallel, skipping a file whose
last check passed on the same input. The key of a pass is a hash of the file's preprocessed text (the
checkout's path taken out, so another clone of the tree hits it too), the flags, the .clang-tidy
configuration and the clang-tidy version; passes are kept under ~/.cache/wlan-tidy/."""
import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
CACHE = os.path.join(os.environ.get("XDG_CACHE_HOME", os.path.expanduser("~/.cache")), "wlan-tidy")
OWN = ("adapter/", "bench/", "driver/", "engineering/", "fuzz/", "installer/", "pages/", "platform/", "programs/",
       "resources/", "shell/", "tests/", "tools/")


def tidy_binary():
    for name in ("clang-tidy-14", "clang-tidy"):
        if subprocess.run(["which", name], capture_output=True).returncode == 0:
            return name
    sys.exit("check-style: clang-tidy is not installed")


def preprocess_argv(entry):
    argv = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    if argv and argv[0].endswith("ccache"):
        argv = argv[1:]
    out, skip = [], False
    for arg in argv:
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-c", "-MD", "-MMD"):
            continue
        out.append(arg)
    return out + ["-E", "-P"]


def key_of(entry, config, version):
    run = subprocess.run(preprocess_argv(entry), cwd=entry["directory"], capture_output=True)
    if run.returncode != 0:
        return None
    digest = hashlib.sha256()
    digest.update(run.stdout.replace(ROOT.encode(), b"."))
    digest.update(" ".join(a for a in preprocess_argv(entry) if not a.startswith("/")).replace(ROOT, ".").encode())
    digest.update(config)
    digest.update(version)
    return digest.hexdigest()


def check(entry, tidy, build, config, version):
    rel = os.path.relpath(os.path.realpath(os.path.join(entry["directory"], entry["file"])), ROOT)
    key = key_of(entry, config, version)
    stamp = os.path.join(CACHE, key[:2], key) if key else None
    if stamp and os.path.exists(stamp):
        return rel, True, True, ""
    run = subprocess.run([tidy, "--quiet", "-p", build, rel], cwd=ROOT, capture_output=True, text=True)
    ok = run.returncode == 0
    if ok and stamp:
        os.makedirs(os.path.dirname(stamp), exist_ok=True)
        open(stamp, "w").close()
    return rel, ok, False, run.stdout + (run.stderr if not ok else "")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/ci"
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count() or 2
    only = tuple(sys.argv[3:]) or OWN  # folders to check, for a quicker look at a part of the tree
    database = os.path.join(ROOT, build, "compile_commands.json")
    if not os.path.exists(database):
        sys.exit(f"check-style: no {database}; configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON")
    tidy = tidy_binary()
    version = subprocess.run([tidy, "--version"], capture_output=True).stdout
    with open(os.path.join(ROOT, ".clang-tidy"), "rb") as f:
        config = f.read()
    entries, seen = [], set()
    for entry in json.load(open(database)):
        rel = os.path.relpath(os.path.realpath(os.path.join(entry["directory"], entry["file"])), ROOT)
        if rel.startswith(OWN) and rel.startswith(only) and rel not in seen:
            seen.add(rel)
            entries.append(entry)
    failed, cached = [], 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for rel, ok, hit, output in pool.map(lambda e: check(e, tidy, build, config, version), entries):
            cached += hit
            if not ok:
                failed.append(rel)
                sys.stdout.write(output)
    print(f"clang-tidy: {len(entries)} files, {cached} unchanged since their last pass, {len(failed)} with findings")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
