#!/usr/bin/env python3
"""WAV to PNG: `pel-cli render --fit` against SoX's spectrogram, the same work.

usage: bench/compare_sox.py [--pel-cli [LABEL=]PATH]... [--rounds N] [--files N]
                            [--scenarios one,batch] [--cores all,2]

Needs scripts/build (for build/pel-cli) and sox (scripts/setup installs it).
Both sides read the same WAV files (10 s, 48 kHz, 16-bit mono: a sweep, a
steady tone and white noise, each file its own sweep and tone) and write one
PNG picture per file:

  pel-cli render F.wav --fit -o F.png
      the export picture, 1280 x 900, of 500 columns of 1024-point spectra
      with no window, fitted to the data;
  sox F.wav -n spectrogram -x 500 -y 513 -w Rectangular -o F.png
      500 columns of 1024-point spectra (513 bins) with no window, scaled
      to the data's peak. SoX's picture is about 650 x 590, a third of the
      pixels of ours; any larger -y would make SoX's transforms longer, so
      the transforms are matched and the smaller picture is SoX's gain.

Scenarios, each with all the cores this process may use and on two
(`taskset -c 0,1` in front of either side):
  one    one file;
  batch  FILES files (default 100): one `pel-cli render` of all of them
         against `xargs -P CORES` starting one sox per file.

Every command runs twice untimed first, then in each of ROUNDS rounds
(default 21) once, the commands taking turns in an order that rotates from
round to round, so that a change of the machine's load falls on all alike.
Printed per command in ms: the median wall time with the quartiles and the
extremes, and the CPU time (user + system of the command and everything it
started, from wait4) per file. `--pel-cli` may be given several times, e.g.
`--pel-cli new=build/pel-cli --pel-cli old=../old/build/pel-cli`, to set
builds side by side in the same rounds. Only the standard library is
used.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RATE = 48000
SECONDS = 10
SOX_PICTURE = ["-x", "500", "-y", "513", "-w", "Rectangular"]
GOAL_ONE = 0.7     # wall time of one file, ours / SoX's
GOAL_BATCH = 0.8   # wall time of the batch, ours / parallel SoX's


def make_wavs(folder, count):
    """count distinct WAV files, take001.wav ..., made by SoX's synthesiser
    with a fixed seed, so that every run reads the same samples."""
    names = []
    for n in range(1, count + 1):
        name = f"take{n:03d}"
        sweep = f"{100 + 37 * n}-{4000 + 97 * n}"
        tone = f"{500 + 53 * n}"
        subprocess.run(["sox", "-R", "-D", "-n", "-r", str(RATE), "-b", "16", "-c", "1",
                        os.path.join(folder, name + ".wav"), "synth", str(SECONDS),
                        "sine", sweep, "sine", tone, "whitenoise",
                        "remix", "1v0.3,2v0.3,3v0.05"], check=True)
        names.append(name)
    return names


class Command:
    """A command line, how many pictures it makes and where, and its times."""

    def __init__(self, label, argv, files, made):
        self.label, self.argv, self.files, self.made = label, argv, files, made
        self.wall, self.cpu = [], []

    def run(self, cwd, keep):
        with tempfile.TemporaryFile() as err:
            start = time.perf_counter()
            child = subprocess.Popen(self.argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=err)
            _, status, usage = os.wait4(child.pid, 0)
            wall = time.perf_counter() - start
            child.returncode = os.waitstatus_to_exitcode(status)
            if child.returncode != 0:
                err.seek(0)
                sys.exit(f"compare_sox.py: {self.label} failed ({child.returncode}): "
                         f"{' '.join(self.argv[:6])} ...\n{err.read().decode(errors='replace')}")
        if keep:
            self.wall.append(wall)
            self.cpu.append(usage.ru_utime + usage.ru_stime)

    def check(self, cwd):
        missing = [p for p in self.made if not os.path.isfile(os.path.join(cwd, p))]
        if missing:
            sys.exit(f"compare_sox.py: {self.label} did not write {missing[0]}")


def quartiles(values):
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[0], q[2]


def measure(commands, rounds, cwd):
    for command in commands:
        for _ in range(2):
            command.run(cwd, keep=False)
        command.check(cwd)
    for r in range(rounds):
        for i in range(len(commands)):
            commands[(r + i) % len(commands)].run(cwd, keep=True)


def report(title, commands, goal):
    """Wall times in ms: median, quartiles, extremes; CPU ms per file (median)."""
    width = max(len(c.label) for c in commands) + 6
    print(title)
    print(f"  {'':{width}} {'median':>8} {'quartiles':>17} {'min - max':>17} {'CPU/file':>9}")
    for c in commands:
        q1, q3 = quartiles(c.wall)
        cpu = statistics.median(c.cpu) / c.files * 1e3
        print(f"  {c.label:{width}} {statistics.median(c.wall) * 1e3:8.1f} "
              f"{q1 * 1e3:8.1f}-{q3 * 1e3:8.1f} {min(c.wall) * 1e3:8.1f}-{max(c.wall) * 1e3:8.1f} "
              f"{cpu:9.1f}")
    sox = commands[-1]
    for c in commands[:-1]:
        wall = statistics.median(c.wall) / statistics.median(sox.wall)
        cpu = statistics.median(c.cpu) / statistics.median(sox.cpu)
        print(f"  {c.label + ' / sox':{width}} wall {wall:5.2f} (goal <= {goal:.2f}), "
              f"CPU per file {cpu:5.2f} (goal <= 1.00)")
    print(flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pel-cli", action="append", metavar="[LABEL=]PATH",
                        help="pel-cli to time (repeatable; default build/pel-cli)")
    parser.add_argument("--rounds", type=int, default=21)
    parser.add_argument("--files", type=int, default=100)
    parser.add_argument("--scenarios", default="one,batch")
    parser.add_argument("--cores", default="all,2")
    args = parser.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    given = [p.split("=", 1) if "=" in p else [None, p]
             for p in args.pel_cli or [os.path.join(here, "..", "build", "pel-cli")]]
    clis = [os.path.abspath(p) for _, p in given]
    for cli in clis:
        if not os.access(cli, os.X_OK):
            sys.exit(f"compare_sox.py: no {cli} (scripts/build makes it)")
    if not shutil.which("sox"):
        sys.exit("compare_sox.py: sox is missing (scripts/setup installs it)")
    labels = [label or (os.path.relpath(cli) if len(clis) > 1 else "pel-cli render")
              for (label, _), cli in zip(given, clis)]

    allowed = sorted(os.sched_getaffinity(0))
    with open("/proc/cpuinfo") as info:
        model = next((line.split(":", 1)[1].strip() for line in info if line.startswith("model name")), "?")
    print(f"machine: {model}, {len(allowed)} cores for this process; load average "
          f"{os.getloadavg()[0]:.1f} at the start")
    print(f"input: {SECONDS} s WAV files, {RATE} Hz, 16-bit mono; {args.rounds} rounds after 2 "
          f"warm-up runs of each command\n", flush=True)

    with tempfile.TemporaryDirectory(prefix="pel-sox-") as folder:
        names = make_wavs(folder, args.files if "batch" in args.scenarios else 1)
        for cores in args.cores.split(","):
            pinned = ["taskset", "-c", "0,1"] if cores == "2" else []
            count = 2 if cores == "2" else len(allowed)
            where = "2 cores (taskset -c 0,1)" if cores == "2" else f"all {count} cores"
            if "one" in args.scenarios:
                one = names[0]
                commands = [Command(label, pinned + [cli, "render", one + ".wav", "--fit", "-o", f"ours{i}.png"],
                                    1, [f"ours{i}.png"]) for i, (label, cli) in enumerate(zip(labels, clis))]
                commands.append(Command("sox", pinned + ["sox", one + ".wav", "-n", "spectrogram",
                                                         *SOX_PICTURE, "-o", "sox.png"], 1, ["sox.png"]))
                measure(commands, args.rounds, folder)
                report(f"one file, {where}:", commands, GOAL_ONE)
            if "batch" in args.scenarios:
                wavs = [n + ".wav" for n in names]
                commands = []
                for i, (label, cli) in enumerate(zip(labels, clis)):
                    out = f"ours{i}"
                    commands.append(Command(label, pinned + [cli, "render", *wavs, "--fit", "--format", "png",
                                                             "-o", out],
                                            len(names), [f"{out}/{n}.png" for n in names]))
                os.makedirs(os.path.join(folder, "sox"), exist_ok=True)
                with open(os.path.join(folder, "names"), "w") as listing:
                    listing.write("".join(n + "\n" for n in names))
                commands.append(Command(f"sox, xargs -P {count}",
                                        pinned + ["xargs", "-a", "names", "-P", str(count), "-I", "{}",
                                                  "sox", "{}.wav", "-n", "spectrogram", *SOX_PICTURE,
                                                  "-o", "sox/{}.png"],
                                        len(names), [f"sox/{n}.png" for n in names]))
                measure(commands, args.rounds, folder)
                report(f"{len(names)} files, {where}:", commands, GOAL_BATCH)
    print(f"load average {os.getloadavg()[0]:.1f} at the end")


if __name__ == "__main__":
    main()
