#!/usr/bin/env python3
"""Any span of a long file: `pel-cli render --span` of 10 s from the middle of
a 4-hour FLAC against SoX's spectrogram of the same 10 s, whole commands timed.

usage: bench/span_vs_sox.py [--pel PEL_CLI] [--rounds N] [--dir DIR]

The input, made once with sox into DIR (default /tmp/pel-span-files) and
kept there: four hours at 48 kHz, mono, 16 bit, FLAC, a tone sweeping from
300 Hz to 6 kHz over white noise (some 1.3 GB).

   `pel-cli render four-hours.flac --span T,T+10 --fit -o pel.png` against
   `sox four-hours.flac -n trim T 10 spectrogram -x 500 -y 513 -o sox.png`,
   T = 7200 s. Goal: at most 0.5 x SoX's time. Both seek into the file; the
   second case, 10 s near the end, shows that the cost does not grow with
   where the span lies; the third draws the window's picture (--size
   620x507, about the size of SoX's) in place of the 1280 x 900 export
   picture, whose PNG alone takes some 6 ms.

Each case runs both commands once to warm up (and to bring the file's parts
into the page cache), then in rounds, the two taking turns at going first,
and reports the medians as bench/long_files_vs_sox.py does.
"""
import argparse
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from long_files_vs_sox import DEFAULT_PEL, compare, machine  # noqa: E402

HOURS = 4
SECONDS = HOURS * 3600


def four_hours(folder):
    """The sweep over noise of bench/long_files_vs_sox.py, as FLAC."""
    path = os.path.join(folder, "four-hours.flac")
    if os.path.exists(path):
        return path
    partial = path + ".part.flac"
    subprocess.run(["sox", "-r", "48000", "-c", "2", "-n", "-b", "16", "-c", "1", partial,
                    "synth", str(SECONDS), "sine", "300-6000", "whitenoise", "remix", "1v0.5,2v0.05"],
                   check=True)
    os.replace(partial, path)
    return path


def benchmark(pel, folder, rounds):
    flac = four_hours(folder)
    pel_png = os.path.join(folder, "pel.png")
    sox_png = os.path.join(folder, "sox.png")
    print(f"machine: {machine()}")
    print(f"pel-cli: {os.path.abspath(pel)}; sox: {subprocess.run(['sox', '--version'], capture_output=True, text=True).stdout.strip()}")
    print(f"input: {flac}, {os.path.getsize(flac) / 1e6:.0f} MB")
    print(f"rounds: {rounds}, after one warm-up run of each command")
    results = []
    # The export picture (1280 x 900), and the window's picture at about the size of SoX's.
    for name, start, size in (("the middle", SECONDS // 2, []), ("near the end", SECONDS - 20, []),
                              ("the middle", SECONDS // 2, ["--size", "620x507"])):
        ours = [pel, "render", flac, "--span", f"{start},{start + 10}", "--fit", "-o", pel_png] + size
        theirs = ["sox", flac, "-n", "trim", str(start), "10", "spectrogram", "-x", "500", "-y", "513", "-o", sox_png]
        picture = f", {size[1]} window picture" if size else ", export picture"
        results.append(compare(f"10 s from {name} of {HOURS} hours, 48 kHz mono FLAC{picture}, all cores",
                               ours, theirs, rounds, 0.5))
    print(f"\nload average at the end: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    return all(results)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--pel", default=DEFAULT_PEL, help="the pel-cli to time (default: build/pel-cli)")
    parser.add_argument("--rounds", type=int, default=11, help="rounds after the warm-up (default 11)")
    parser.add_argument("--dir", default="/tmp/pel-span-files", help="where the input is made and kept")
    args = parser.parse_args()
    if not shutil.which("sox"):
        sys.exit("sox is not installed (scripts/setup installs it)")
    os.makedirs(args.dir, exist_ok=True)
    return 0 if benchmark(args.pel, args.dir, args.rounds) else 1


if __name__ == "__main__":
    sys.exit(main())
