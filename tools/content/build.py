#!/usr/bin/env python3
"""Runs every content generator, in order, into one tree (the repository unless --out names
another), or checks that the checked-in output is what they write (--check).

Order: the generators named in FIRST run first, in that order (a later one reads what an earlier
one wrote); every other tools/content/make_*.py runs after them in name order. A new generator
needs no entry here unless it reads another generator's output."""
import argparse
import filecmp
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
FIRST = []


def generators():
    others = sorted(f for f in os.listdir(HERE) if f.startswith("make_") and f.endswith(".py") and f not in FIRST)
    return [f for f in FIRST if os.path.exists(os.path.join(HERE, f))] + others


def run_all(root, quiet):
    for g in generators():
        t = time.monotonic()
        r = subprocess.run([sys.executable, os.path.join(HERE, g), root], capture_output=True, text=True)
        if r.returncode != 0:
            sys.stderr.write(r.stdout + r.stderr)
            sys.exit(f"{g} failed (exit {r.returncode})")
        if not quiet:
            print(f"{g}: {time.monotonic() - t:.2f} s")


def is_generated(path):
    try:
        with open(path, encoding="utf-8") as f:
            return '"generated_by"' in f.read(200)
    except (OSError, UnicodeDecodeError):
        return False


def first_difference(a, b):
    with open(a, encoding="utf-8", errors="replace") as fa, open(b, encoding="utf-8", errors="replace") as fb:
        la, lb = fa.read().splitlines(), fb.read().splitlines()
    for i, (x, y) in enumerate(zip(la, lb)):
        if x != y:
            return i + 1, x.strip(), y.strip()
    n = min(len(la), len(lb)) + 1
    return n, (la[n - 1].strip() if n <= len(la) else "<end of file>"), (lb[n - 1].strip() if n <= len(lb) else "<end of file>")


def check():
    """Regenerates into a temporary tree and reports the first file that differs from assets/."""
    with tempfile.TemporaryDirectory(prefix="rs-content-") as tmp:
        run_all(tmp, quiet=True)
        fresh_root = os.path.join(tmp, "assets")
        fresh = sorted(os.path.relpath(os.path.join(d, f), fresh_root).replace(os.sep, "/")
                       for d, _, fs in os.walk(fresh_root) for f in fs)
        assets = os.path.join(REPO, "assets")
        for rel in fresh:
            mine = os.path.join(assets, rel)
            if not os.path.exists(mine):
                print(f"assets/{rel}: missing; the generators write it (run scripts/content)")
                return 1
            if not filecmp.cmp(mine, os.path.join(fresh_root, rel), shallow=False):
                line, have, want = first_difference(mine, os.path.join(fresh_root, rel))
                print(f"assets/{rel}:{line}: differs from what the generators write (run scripts/content, "
                      f"never edit a generated file)\n  checked in: {have[:160]}\n  generated:  {want[:160]}")
                return 1
        written = set(fresh)
        for d, _, fs in os.walk(assets):
            for f in sorted(fs):
                rel = os.path.relpath(os.path.join(d, f), assets).replace(os.sep, "/")
                if rel not in written and is_generated(os.path.join(d, f)):
                    print(f"assets/{rel}: marked generated but no generator writes it any more (delete it)")
                    return 1
    print(f"content up to date ({len(fresh)} generated files)")
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", help="write into this tree instead of the repository (its assets/ folder)")
    ap.add_argument("--check", action="store_true", help="fail with the first generated file that is stale")
    ap.add_argument("--quiet", action="store_true")
    a = ap.parse_args()
    if a.check:
        sys.exit(check())
    t = time.monotonic()
    run_all(os.path.abspath(a.out) if a.out else REPO, a.quiet)
    if not a.quiet:
        print(f"content built in {time.monotonic() - t:.2f} s")


if __name__ == "__main__":
    main()
