#!/usr/bin/env python3
"""Zooming and panning in the desktop against SoX's picture of a 10 s span:
`pel-desktop-bench --zoom FILE` (a fixed walk of 200 zoom and pan steps,
each timed until its picture is drawn) and, in the same run,
`sox FILE -n trim T 10 spectrogram -x 500 -y 513` at a few times T.

usage: bench/zoom_vs_sox.py [--bench PEL_DESKTOP_BENCH] [--rounds N] [--dir DIR] [FILE]

FILE defaults to the 4-hour 48 kHz mono FLAC of bench/span_vs_sox.py (made
once into DIR, default /tmp/pel-span-files). Goals: the walk's p95 below
SoX's median time, the walk's peak RSS within 300 MB.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from long_files_vs_sox import HERE, machine  # noqa: E402
from span_vs_sox import SECONDS, four_hours  # noqa: E402

DEFAULT_BENCH = os.path.join(HERE, "..", "build", "bench", "pel-desktop-bench")
LAST_LINE = re.compile(r"zoom steps (\d+): p50 ([\d.]+) ms, p95 ([\d.]+) ms, peak RSS ([\d.]+) MB")


def sox_times(path, rounds):
    """SoX's 10 s picture from a few places of the file, in ms."""
    length = float(subprocess.run(["soxi", "-D", path], capture_output=True, text=True, check=True).stdout)
    starts = [length * share for share in (0.1, 0.3, 0.5, 0.7, 0.9)]
    png = os.path.join(tempfile.gettempdir(), "zoom-vs-sox.png")
    times = []
    for start in starts * rounds:
        begin = time.perf_counter()
        subprocess.run(["sox", path, "-n", "trim", f"{start:.2f}", "10", "spectrogram", "-x", "500", "-y", "513",
                        "-o", png], check=True)
        times.append((time.perf_counter() - begin) * 1e3)
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bench", default=DEFAULT_BENCH, help="the pel-desktop-bench to run")
    parser.add_argument("--rounds", type=int, default=3, help="rounds of SoX's five places (default 3)")
    parser.add_argument("--dir", default="/tmp/pel-span-files", help="where the 4-hour input is made and kept")
    parser.add_argument("file", nargs="?", help="the audio file (default: the 4-hour FLAC)")
    args = parser.parse_args()
    if args.file:
        path = args.file
    else:
        os.makedirs(args.dir, exist_ok=True)
        path = four_hours(args.dir)
    print(f"machine: {machine()}")
    print(f"input: {path}, {os.path.getsize(path) / 1e6:.0f} MB" + ("" if args.file else f", {SECONDS} s"))
    sox = sox_times(path, 1)   # warm-up: the file's parts into the page cache
    walk = subprocess.run([args.bench, "--zoom", path], capture_output=True, text=True, check=True)
    print(walk.stdout.strip())
    match = LAST_LINE.search(walk.stdout.strip().splitlines()[-1])
    sox = sox_times(path, args.rounds)
    sox_median = statistics.median(sox)
    print(f"sox 10 s spectrogram -x 500 -y 513: median {sox_median:.1f} ms over {len(sox)} runs "
          f"({min(sox):.1f} .. {max(sox):.1f})")
    p95 = float(match.group(3))
    rss = float(match.group(4))
    print(f"p95 / sox = {p95 / sox_median:.2f} (goal below 1); peak RSS {rss:.0f} MB (goal within 300)")
    print(f"load average at the end: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    return 0 if p95 < sox_median and rss <= 300 else 1


if __name__ == "__main__":
    sys.exit(main())
