#!/usr/bin/env python3
"""The batch path against the usual command-line tool, whole commands timed.

usage: bench/compare_sox.py [PEL_CLI] [--runs N]

1. One record of 512000 samples (a sweep and two tones over noise, 50000 Hz),
   written as REC1#1.tsp/.sts and, with the same samples, as REC.wav:
   `pel-cli render REC1#1.tsp` against
   `sox REC.wav -n spectrogram -x 500 -y 513 -w Rectangular -o OUT.png`,
   the same 500 columns of 1024-point spectra with no window. Goal: at most
   half of SoX's time.
2. 100 such records: one `pel-cli render` of all of them against 100
   separate calls of `pel-cli render` for one. Goal: at least 4 times faster.

Every time is the median of several runs of the whole command, the commands
compared taking turns. Only the
standard library is used; sox must be installed (scripts/setup does it).
"""
import math
import os
import random
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import wave

RATE = 50000
SAMPLES = 512000
COUNTS_PER_MV = 6.5536  # sample format 668
RECORDS = 100


def signal():
    rng = random.Random(12345)
    values = []
    for i in range(SAMPLES):
        t = i / RATE
        sweep = 2000.0 * math.sin(2 * math.pi * (500 + 1000 * t) * t)
        tones = 3000.0 * math.sin(2 * math.pi * 3125 * t) + 800.0 * math.sin(2 * math.pi * 11000 * t)
        values.append(max(-32768, min(32767, round(sweep + tones + rng.gauss(0, 50)))))
    return values


def write_record(folder, name, counts):
    with open(os.path.join(folder, name + ".tsp"), "wb") as f:
        f.write(b'50000.000000,668,1000,0,1,1.000000,1,0.050000,"\xa6\xccPa"')
    with open(os.path.join(folder, name + ".sts"), "wb") as f:
        f.write(counts)


def write_wav(path, counts):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(counts)


def median_seconds(commands, runs, cwd):
    """Medians of the commands' times, run by turns so that a change in the
    machine's state (another load, the clock) falls on all of them alike."""
    times = [[] for _ in commands]
    for _ in range(runs):
        for command, spent in zip(commands, times):
            start = time.perf_counter()
            subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE)
            spent.append(time.perf_counter() - start)
    return [statistics.median(spent) for spent in times]


def main():
    args = sys.argv[1:]
    runs = 7
    if "--runs" in args:
        at = args.index("--runs")
        runs = int(args[at + 1])
        del args[at:at + 2]
    here = os.path.dirname(os.path.abspath(__file__))
    pel_cli = os.path.abspath(args[0]) if args else os.path.join(here, "..", "build", "pel-cli")
    if not shutil.which("sox"):
        sys.exit("compare_sox.py: sox is missing (scripts/setup installs it)")

    counts = struct.pack(f"<{SAMPLES}h", *signal())
    with tempfile.TemporaryDirectory(prefix="pel-sox-") as folder:
        write_record(folder, "REC1#1", counts)
        write_wav(os.path.join(folder, "REC.wav"), counts)
        ours, sox = median_seconds([[pel_cli, "render", "REC1#1.tsp", "-o", "ours.bmp"],
                                    ["sox", "REC.wav", "-n", "spectrogram", "-x", "500", "-y", "513",
                                     "-w", "Rectangular", "-o", "sox.png"]], runs, folder)
        print(f"one record of {SAMPLES} samples, median of {runs} runs of the whole command:")
        print(f"  pel-cli render        {ours * 1e3:8.1f} ms")
        print(f"  sox spectrogram       {sox * 1e3:8.1f} ms")
        print(f"  ratio pel-cli / sox   {ours / sox:8.2f}   (goal: at most 0.50)")

        batch = os.path.join(folder, "batch")
        os.mkdir(batch)
        names = [f"REC{n}#1" for n in range(1, RECORDS + 1)]
        for name in names:
            write_record(batch, name, counts)
        records = [name + ".tsp" for name in names]
        [together] = median_seconds([[pel_cli, "render", *records, "-o", "out"]], max(3, runs // 2),
                                    batch)
        start = time.perf_counter()
        for record in records:
            subprocess.run([pel_cli, "render", record, "-o", "single.bmp"], cwd=batch, check=True,
                           stdout=subprocess.DEVNULL)
        apart = time.perf_counter() - start
        print(f"{RECORDS} records on {len(os.sched_getaffinity(0))} cores:")
        print(f"  one pel-cli render of all          {together:7.2f} s")
        print(f"  {RECORDS} calls of pel-cli render      {apart:7.2f} s")
        print(f"  speedup                            {apart / together:7.2f}   (goal: at least 4)")


if __name__ == "__main__":
    main()
