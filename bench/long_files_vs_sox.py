#!/usr/bin/env python3
"""Long audio files: `pel-cli render --overview` and `--pages` against SoX's
spectrogram of the same WAV file, whole commands timed.

usage: bench/long_files_vs_sox.py [--pel PEL_CLI] [--rounds N] [--dir DIR]
       bench/long_files_vs_sox.py --docs-picture PNG [--pel PEL_CLI] [--dir DIR]

The inputs, made once with sox into DIR (default /tmp/pel-long-files) and
kept there: a 1-hour and a 10-minute WAV, 48 kHz, mono, 16 bit, a tone
sweeping from 300 Hz to 6 kHz over white noise.

1. The overview of the hour, on all cores:
   `pel-cli render hour.wav --overview --fit -o pel.png` against
   `sox hour.wav -n spectrogram -x 1000 -y 513 -o sox.png`.
   Goals: at most 0.5 x SoX's time; peak resident memory at most 100 MB.
2. The same on 2 cores, both under `taskset -c 0,1`. Goal: at most 1.0 x.
3. The pages of the 10 minutes (57 PNG pictures) on all cores:
   `pel-cli render ten.wav --pages --fit -o pages --format png` against
   SoX's one picture of the file, as above. Goal: at most 2 x.

Each case runs both commands once to warm up (and to bring the file into the
page cache), then in rounds, the two taking turns at going first. It reports
the median wall time of each side with the spread (the lowest and highest),
the ratio of the medians and the spread of the rounds' ratios, the CPU time
(user + system) and the largest peak resident memory. Only the standard
library is used; sox must be installed (scripts/setup does it).

--docs-picture writes the README's picture of an overview instead: a
six-minute recording (16 kHz) of a wandering tone with its harmonic, a hum
that stops half-way, short bursts every 45 s and noise that grows, as
`pel-cli render --overview` paints it.
"""
import argparse
import array
import math
import os
import platform
import random
import shutil
import statistics
import subprocess
import sys
import time
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_PEL = os.path.join(HERE, "..", "build", "pel-cli")
RSS_GOAL_MB = 100.0


def sox_input(path, seconds):
    """A tone sweeping 300 Hz to 6 kHz at -6 dBFS over noise at -26 dBFS."""
    if os.path.exists(path):
        return path
    partial = path + ".part.wav"
    subprocess.run(["sox", "-r", "48000", "-c", "2", "-n", "-b", "16", "-c", "1", partial,
                    "synth", str(seconds), "sine", "300-6000", "whitenoise", "remix", "1v0.5,2v0.05"],
                   check=True)
    os.replace(partial, path)
    return path


def timed(command):
    """Wall seconds, CPU seconds (user + system) and peak resident MB of one run."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    error = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if status != 0:
        sys.exit(f"failed ({status}): {' '.join(command)}\n{error}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def spread(values, unit="s", scale=1.0):
    return (f"{statistics.median(values) * scale:8.3f} {unit} "
            f"[{min(values) * scale:.3f} .. {max(values) * scale:.3f}]")


def compare(name, ours, theirs, rounds, goal, rss_goal=None):
    print(f"\n{name}")
    print(f"  pel-cli: {' '.join(ours)}")
    print(f"  sox:     {' '.join(theirs)}")
    timed(ours)
    timed(theirs)
    runs = {"pel-cli": [], "sox": []}
    for r in range(rounds):
        pair = [("pel-cli", ours), ("sox", theirs)]
        for side, command in pair if r % 2 == 0 else reversed(pair):
            runs[side].append(timed(command))
    for side, results in runs.items():
        walls, cpus, rss = zip(*results)
        print(f"  {side:8s} wall {spread(walls)}   cpu {spread(cpus)}   peak RSS {max(rss):7.1f} MB")
    ratios = [a[0] / b[0] for a, b in zip(runs["pel-cli"], runs["sox"])]
    ratio = statistics.median(w for w, _, _ in runs["pel-cli"]) / statistics.median(w for w, _, _ in runs["sox"])
    met = ratio <= goal
    print(f"  ratio of the medians {ratio:.3f} (rounds: median {statistics.median(ratios):.3f}, "
          f"{min(ratios):.3f} .. {max(ratios):.3f}); goal <= {goal}: {'met' if met else 'NOT met'}")
    if rss_goal is not None:
        peak = max(rss for _, _, rss in runs["pel-cli"])
        rss_met = peak <= rss_goal
        print(f"  pel-cli peak RSS {peak:.1f} MB; goal <= {rss_goal:.0f} MB: {'met' if rss_met else 'NOT met'}")
        met = met and rss_met
    return met


def machine():
    model = platform.processor() or "unknown processor"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return (f"{model}, {os.cpu_count()} cores ({len(os.sched_getaffinity(0))} allowed), "
            f"load average {' '.join(f'{x:.2f}' for x in os.getloadavg())}")


def benchmark(pel, folder, rounds):
    hour = sox_input(os.path.join(folder, "hour.wav"), 3600)
    ten = sox_input(os.path.join(folder, "ten.wav"), 600)
    pages = os.path.join(folder, "pages")
    shutil.rmtree(pages, ignore_errors=True)
    os.makedirs(pages)
    pel_png = os.path.join(folder, "pel.png")
    sox_png = os.path.join(folder, "sox.png")
    two = ["taskset", "-c", "0,1"]
    sox_of = lambda wav: ["sox", wav, "-n", "spectrogram", "-x", "1000", "-y", "513", "-o", sox_png]
    overview = [pel, "render", hour, "--overview", "--fit", "-o", pel_png]

    print(f"machine: {machine()}")
    print(f"pel-cli: {os.path.abspath(pel)}; sox: {subprocess.run(['sox', '--version'], capture_output=True, text=True).stdout.strip()}")
    print(f"rounds: {rounds}, after one warm-up run of each command")
    results = [
        compare("1. overview of 1 hour, 48 kHz mono 16-bit, all cores", overview, sox_of(hour), rounds, 0.5,
                RSS_GOAL_MB),
        compare("2. the same on 2 cores (taskset -c 0,1)", two + overview, two + sox_of(hour), rounds, 1.0),
        compare("3. --pages of 10 minutes (PNG) against SoX's one picture, all cores",
                [pel, "render", ten, "--pages", "--fit", "-o", pages, "--format", "png"], sox_of(ten), rounds, 2.0),
    ]
    print(f"\nload average at the end: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    return all(results)


def write_recording(path, seconds=360, rate=16000):
    """The README's long recording, deterministic (a fixed seed)."""
    rng = random.Random(16)
    samples = array.array("h")
    phase = 0.0
    for i in range(seconds * rate):
        t = i / rate
        frequency = 1500.0 + 1000.0 * math.sin(2 * math.pi * t / 120.0)
        phase += 2 * math.pi * frequency / rate
        x = 0.25 * math.sin(phase) + 0.03 * math.sin(2 * phase)
        if t < seconds / 2:
            x += 0.03 * math.sin(2 * math.pi * 200.0 * t)
        if (t % 45.0) < 0.05 and t > 1.0:
            x += 0.5 * math.sin(2 * math.pi * 5000.0 * t)
        x += rng.gauss(0.0, 0.002 + 0.01 * t / seconds)
        samples.append(max(-32768, min(32767, round(x * 32767))))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(samples.tobytes())


def docs_picture(pel, folder, png):
    recording = os.path.join(folder, "recording.wav")
    if not os.path.exists(recording):
        write_recording(recording + ".part.wav")
        os.replace(recording + ".part.wav", recording)
    subprocess.run([pel, "render", recording, "--overview", "-o", png], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--pel", default=DEFAULT_PEL, help="the pel-cli to time (default: build/pel-cli)")
    parser.add_argument("--rounds", type=int, default=11, help="rounds after the warm-up (default 11)")
    parser.add_argument("--dir", default="/tmp/pel-long-files", help="where the inputs are made and kept")
    parser.add_argument("--docs-picture", metavar="PNG", help="write the README's overview picture instead")
    args = parser.parse_args()
    if not shutil.which("sox"):
        sys.exit("sox is not installed (scripts/setup installs it)")
    os.makedirs(args.dir, exist_ok=True)
    if args.docs_picture:
        docs_picture(args.pel, args.dir, args.docs_picture)
        return 0
    return 0 if benchmark(args.pel, args.dir, args.rounds) else 1


if __name__ == "__main__":
    sys.exit(main())
