#!/usr/bin/env python3
"""Usage: tidy-cached.py [BUILD_DIR[,BUILD_DIR...] [JOBS [FOLDER...]]]

Runs clang-tidy over the project's own sources in one or more compile databases (a file in several is
checked once, with the flags of the first database that holds it), in parallel.

The sources of one target share their flags and most of their headers, so they are checked in bundles: a
bundle is a generated file that includes a few of them, and clang-tidy parses and walks the standard, Qt and
GoogleTest headers once for the bundle instead of once per source. A bundle that does not compile as one
(two sources defining the same internal name), or on which the compiler itself warns, is split in two and
each half checked again, down to single sources; only the results of the parts count.

A bundle or source whose last check passed on the same input is skipped. The key of a pass is a hash of the
preprocessed text (the checkout's path taken out, so another clone of the tree hits it too), the flags, the
.clang-tidy configuration and the clang-tidy version; passes are kept under ~/.cache/wlan-tidy/."""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
CACHE = os.path.join(os.environ.get("XDG_CACHE_HOME", os.path.expanduser("~/.cache")), "wlan-tidy")
OWN = ("adapter/", "bench/", "driver/", "engineering/", "frontend/", "fuzz/", "installer/", "pages/", "platform/",
       "programs/", "resources/", "shell/", "tests/", "tools/")
BUNDLE_SIZE = 8
# A finding of the compiler itself (an error, or a warning made one) in a bundle may come from the bundling.
COMPILER_FINDING = re.compile(r"\[clang-diagnostic-[\w-]+\]|error: .*(redefinition|conflicting|ambiguous)")


def tidy_binary():
    for name in ("clang-tidy-14", "clang-tidy"):
        if subprocess.run(["which", name], capture_output=True).returncode == 0:
            return name
    sys.exit("check-style: clang-tidy is not installed")


def flags_of(entry):
    """The compile command without the compiler launcher, the output, dependency files and the source."""
    argv = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    if argv and argv[0].endswith("ccache"):
        argv = argv[1:]
    source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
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
        if os.path.realpath(os.path.join(entry["directory"], arg)) == source:
            continue
        out.append(arg)
    return out


class Unit:
    """What one clang-tidy run checks: one source, or a bundle of sources of one target."""

    def __init__(self, directory, flags, sources, workdir):
        self.directory, self.flags, self.sources, self.workdir = directory, flags, sources, workdir
        if len(sources) == 1:
            self.file = os.path.join(ROOT, sources[0])
        else:
            name = hashlib.sha256("\n".join(sources).encode()).hexdigest()[:16]
            self.file = os.path.join(workdir, f"bundle-{name}.cpp")
            with open(self.file, "w") as f:
                for rel in sources:
                    f.write(f'#include "{os.path.join(ROOT, rel)}"  // NOLINT(bugprone-suspicious-include)\n')

    def entry(self):
        return {"directory": self.directory, "file": self.file, "arguments": self.flags + ["-c", self.file]}

    def key(self, config, version):
        run = subprocess.run(self.flags + ["-E", "-P", self.file], cwd=self.directory, capture_output=True)
        if run.returncode != 0:
            return None
        digest = hashlib.sha256()
        digest.update(run.stdout.replace(ROOT.encode(), b"."))
        digest.update(" ".join(a for a in self.flags if not a.startswith("/")).replace(ROOT, ".").encode())
        digest.update(config)
        digest.update(version)
        return digest.hexdigest()


def stamp_of(unit, config, version):
    key = unit.key(config, version)
    return os.path.join(CACHE, key[:2], key) if key else None


def mark(stamp, suffix=""):
    if stamp:
        os.makedirs(os.path.dirname(stamp), exist_ok=True)
        open(stamp + suffix, "w").close()


def run_unit(unit, stamp, tidy, database_dir):
    """(passed, skipped as unchanged, output)"""
    if stamp and os.path.exists(stamp):
        return True, True, ""
    # A bundle lies outside the tree, so the configuration is named rather than looked up beside the file.
    run = subprocess.run([tidy, "--quiet", "--config-file", os.path.join(ROOT, ".clang-tidy"), "-p", database_dir,
                          unit.file], cwd=ROOT, capture_output=True, text=True)
    ok = run.returncode == 0
    if ok:
        mark(stamp)
    elif len(unit.sources) > 1 and COMPILER_FINDING.search(run.stdout):
        mark(stamp, ".split")  # the same input splits again: the next run goes straight to the parts
        if os.environ.get("WLAN_TIDY_VERBOSE"):
            reason = next(line for line in run.stdout.splitlines() if COMPILER_FINDING.search(line))
            print(f"tidy: {len(unit.sources)} sources split, as {reason}", file=sys.stderr)
    return ok, False, run.stdout + (run.stderr if not ok else "")


def check(unit, context):
    """Checks a unit; a bundle the compiler finds fault with is split in two and each half checked again, down
    to single sources. Returns [(sources, passed, skipped, output)] and the number of splits."""
    tidy, database_dir, config, version = context
    stamp = stamp_of(unit, config, version)
    if not (len(unit.sources) > 1 and stamp and os.path.exists(stamp + ".split")):
        ok, hit, output = run_unit(unit, stamp, tidy, database_dir)
        if ok or len(unit.sources) == 1 or not COMPILER_FINDING.search(output):
            return [(unit.sources, ok, hit, output)], 0
    half = (len(unit.sources) + 1) // 2
    results, splits = [], 1
    for part in (unit.sources[:half], unit.sources[half:]):
        part_results, part_splits = check(Unit(unit.directory, unit.flags, part, unit.workdir), context)
        results += part_results
        splits += part_splits
    return results, splits


def write_database(workdir, units):
    """The compile database clang-tidy reads: each bundle, and each part a bundle may be split into."""
    entries = {}

    def add(directory, flags, sources):
        unit = Unit(directory, flags, sources, workdir)
        entries[unit.file] = unit.entry()
        if len(sources) > 1:
            half = (len(sources) + 1) // 2
            add(directory, flags, sources[:half])
            add(directory, flags, sources[half:])

    for unit in units:
        add(unit.directory, unit.flags, unit.sources)
    with open(os.path.join(workdir, "compile_commands.json"), "w") as f:
        json.dump(list(entries.values()), f)


def main():
    builds = (sys.argv[1] if len(sys.argv) > 1 else "build/asan,build/ci").split(",")
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count() or 2
    only = tuple(sys.argv[3:]) or OWN  # folders to check, for a quicker look at a part of the tree
    tidy = tidy_binary()
    version = subprocess.run([tidy, "--version"], capture_output=True).stdout
    with open(os.path.join(ROOT, ".clang-tidy"), "rb") as f:
        config = f.read()

    targets, seen = {}, set()  # (directory, flags) -> sources, in the order of the databases
    for build in builds:
        database = os.path.join(ROOT, build, "compile_commands.json")
        if not os.path.exists(database):
            sys.exit(f"check-style: no {database}; configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON")
        for entry in json.load(open(database)):
            rel = os.path.relpath(os.path.realpath(os.path.join(entry["directory"], entry["file"])), ROOT)
            if rel.startswith(OWN) and rel.startswith(only) and rel not in seen:
                seen.add(rel)
                key = (entry["directory"], tuple(flags_of(entry)))
                targets.setdefault(key, []).append(rel)

    with tempfile.TemporaryDirectory(prefix="wlan-tidy-") as workdir:
        units = []
        for (directory, flags), sources in targets.items():
            sources.sort()
            for i in range(0, len(sources), BUNDLE_SIZE):
                units.append(Unit(directory, list(flags), sources[i:i + BUNDLE_SIZE], workdir))
        write_database(workdir, units)
        units.sort(key=lambda u: -len(u.sources))  # the longest first, so the last job is a short one
        failed, cached, split = [], 0, 0
        context = (tidy, workdir, config, version)
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for results, splits in pool.map(lambda u: check(u, context), units):
                split += splits
                for sources, ok, hit, output in results:
                    cached += hit * len(sources)
                    if not ok:
                        failed += sources
                        sys.stdout.write(output)
    print(f"clang-tidy: {len(seen)} files in {len(units)} runs ({split} bundles split), "
          f"{cached} unchanged since their last pass, {len(failed)} in runs with findings")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
