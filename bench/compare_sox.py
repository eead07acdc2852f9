#!/usr/bin/env python3
"""WAV to PNG: `pel-cli render` against SoX's spectrogram, the same work, whole commands timed.

usage: bench/compare_sox.py [--pel-cli [LABEL=]PATH]... [--rounds N] [--long-rounds N]
                            [--files N] [--scenarios one,batch,overview,pages,choices]
                            [--cores all,2] [--dir DIR]

Needs scripts/build (for build/pel-cli) and sox (scripts/setup installs it).
Both sides read the same WAV files (48 kHz, 16-bit mono) and write PNG
pictures of 500 columns of 1024-point spectra with no window:

  one       one 10 s file (a sweep, a steady tone and white noise):
              pel-cli render F.wav --fit -o F.png   (the export picture, 1280 x 900)
              sox F.wav -n spectrogram -x 500 -y 513 -w Rectangular -o F.png
            SoX's picture is about 650 x 590, a third of the pixels of ours;
            a larger -y would make SoX's transforms longer, so the transforms
            are matched and the smaller picture is SoX's gain.
  batch     FILES such files (default 100): one `pel-cli render` of all of
            them against `xargs -P CORES` starting one sox per file.
  overview  a 1-hour file (a tone sweeping 300 Hz - 6 kHz over noise):
              pel-cli render H.wav --overview --fit -o H.png
              sox H.wav -n spectrogram -x 500 -y 513 -w Rectangular -o H.png
            both transform every sample of the hour into 500 columns.
  pages     a 10-minute file in 57 pages of 512000 samples:
              pel-cli render T.wav --pages --fit --format png -o pages
            against its same-work peer, one sox per page's stretch
            (`trim FROMs 512000s`, the last page ending at the file's end)
            under `xargs -P CORES`.
  choices   the 10 s file of `one` with the analyst's transform length and hop:
              pel-cli render F.wav -o D.png                         (the default picture)
              pel-cli render F.wav --fft 4096 --hop 512 -o C.png
              sox F.wav -n trim 0 256000s spectrogram -x 500 -y 1025 -w Rectangular -o S.png
              sox F.wav -n trim 0 256000s rate 24k spectrogram -x 500 -y 1025 -w Rectangular -o R.png
            Ours takes 500 frames of 4096 samples, 512 apart, with the
            rectangular window (the default without --window), and so reads
            the first 256000 samples and 3584 more. SoX cannot transform 4096
            points: -y, which sets its transform to 2·(y - 1) points, stops at
            1200, and 1025 gives its longest power of two, 2048 points; trimmed
            to 256000 samples, -x 500 makes its step exactly 512 (sox -V4 says
            step_size=512), so it too takes 500 transforms at our hop, of half
            our length. The second SoX command first halves the rate, so that
            its 2048 points span the same 85 ms and the bins the same 11.7 Hz
            as ours (up to 12 kHz in place of 24), at the price of a
            resampling. Neither side fits the range (no --fit), as in
            bench/choices_bench.cpp. SoX's picture is 644 x 1103. The goal
            (2 x at most) is against our default picture, taken in the same
            rounds; the ratios to SoX are shown without a goal.

Each scenario runs with all the cores this process may use and on two
(`taskset -c 0,1` in front of either side). Every command runs twice
untimed first (which also brings the files into the page cache), then once
in each round, the commands taking turns in an order that rotates from
round to round, so that a change of the machine's load falls on all alike.
Reported per command: the median wall time with its quartiles, the CPU time
(user + system of the command and all it waited for, from wait4) per
picture, and the peak resident memory of its largest process; then, per
build, the ratios of its wall and CPU time to SoX's (in `choices` also to
the default picture's) taken round by round (paired), as the median with
its quartiles, against the goal. `--pel-cli`
may be given several times (`--pel-cli new=build/pel-cli --pel-cli
old=../old/build/pel-cli`) to set builds side by side in the same rounds.
The long inputs are made once into DIR (default /tmp/pel-sox-inputs) and
kept. Only the standard library is used.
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
PAGE = 512000                # samples of one picture
SOX_PICTURE = ["-x", "500", "-y", "513", "-w", "Rectangular"]
CHOSEN = ["--fft", "4096", "--hop", "512"]
CHOSEN_SPAN = 500 * 512      # samples whose 500 columns CHOSEN draws
SOX_LONGEST = ["-x", "500", "-y", "1025", "-w", "Rectangular"]    # 2048 points, SoX's longest power of two
# Goals for ours / SoX's wall time, by scenario and by the cores it runs on.
GOALS = {("one", "all"): 0.7, ("one", "2"): 1.0, ("batch", "all"): 0.8, ("batch", "2"): 0.8,
         ("overview", "all"): 0.5, ("overview", "2"): 0.5, ("pages", "all"): 1.0, ("pages", "2"): 1.0,
         ("choices", "all"): 2.0, ("choices", "2"): 2.0}     # choices: against our default picture
RSS_GOAL_MB = {"overview": 100.0}


def make_wavs(folder, count):
    """count distinct 10 s WAV files, take001.wav ..., made by SoX's
    synthesiser with a fixed seed, so that every run reads the same samples."""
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


def long_wav(folder, name, seconds):
    """A tone sweeping 300 Hz to 6 kHz at -6 dBFS over noise at -26 dBFS, made once."""
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        partial = path + ".part.wav"
        subprocess.run(["sox", "-R", "-r", str(RATE), "-c", "2", "-n", "-b", "16", "-c", "1", partial,
                        "synth", str(seconds), "sine", "300-6000", "whitenoise", "remix", "1v0.5,2v0.05"],
                       check=True)
        os.replace(partial, path)
    return path


class Command:
    """A command line, how many pictures it makes and where, its runs, and the
    commands it is set against: (command, wall goal, CPU goal), None for no goal."""

    def __init__(self, label, argv, pictures, made, sox=False):
        self.label, self.argv, self.pictures, self.made, self.sox = label, argv, pictures, made, sox
        self.wall, self.cpu, self.rss = [], [], []
        self.versus = []

    def run(self, cwd, keep):
        with tempfile.TemporaryFile() as err:
            start = time.perf_counter()
            child = subprocess.Popen(self.argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=err)
            _, status, usage = os.wait4(child.pid, 0)
            wall = time.perf_counter() - start
            code = os.waitstatus_to_exitcode(status)
            if code != 0:
                err.seek(0)
                sys.exit(f"compare_sox.py: {self.label} failed ({code}): "
                         f"{' '.join(self.argv[:8])} ...\n{err.read().decode(errors='replace')}")
        if keep:
            self.wall.append(wall)
            self.cpu.append(usage.ru_utime + usage.ru_stime)
            self.rss.append(usage.ru_maxrss / 1024.0)

    def check(self, cwd):
        missing = [p for p in self.made if not os.path.isfile(os.path.join(cwd, p))]
        if missing:
            sys.exit(f"compare_sox.py: {self.label} did not write {missing[0]}")


def spread(values, scale=1.0):
    """median [lower quartile - upper quartile]"""
    q = statistics.quantiles(values, n=4, method="inclusive") if len(values) > 1 else [values[0]] * 3
    return f"{statistics.median(values) * scale:.2f} [{q[0] * scale:.2f}-{q[2] * scale:.2f}]"


def measure(commands, rounds, cwd):
    for command in commands:
        for _ in range(2):
            command.run(cwd, keep=False)
        command.check(cwd)
    for r in range(rounds):
        for i in range(len(commands)):
            commands[(r + i) % len(commands)].run(cwd, keep=True)


def verdict(ratios, goal):
    if goal is None:
        return ""
    return f" (goal <= {goal:.2f}: {'met' if statistics.median(ratios) <= goal else 'NOT met'})"


def report(title, commands, rss_goal):
    """Per command: wall ms, CPU ms per picture, peak RSS; then the paired ratios of each comparison."""
    width = max(len(c.label) for c in commands) + 2
    print(title)
    print(f"  {'':{width}} {'wall ms, median [quartiles]':>30} {'CPU ms/picture':>22} {'peak RSS MB':>12}")
    for c in commands:
        cpu = [v / c.pictures for v in c.cpu]
        print(f"  {c.label:{width}} {spread(c.wall, 1e3):>30} {spread(cpu, 1e3):>22} {max(c.rss):12.1f}")
    verdicts = []
    for c in commands:
        for reference, wall_goal, cpu_goal in c.versus:
            wall = [a / b for a, b in zip(c.wall, reference.wall)]
            cpu = [a / b for a, b in zip(c.cpu, reference.cpu)]
            line = (f"  {c.label} / {reference.label}, paired: wall {spread(wall)}{verdict(wall, wall_goal)}, "
                    f"CPU {spread(cpu)}{verdict(cpu, cpu_goal)}")
            if rss_goal is not None:
                line += f", peak RSS {max(c.rss):.1f} MB (goal <= {rss_goal:.0f}: " \
                        f"{'met' if max(c.rss) <= rss_goal else 'NOT met'})"
            print(line)
            verdicts.append(wall_goal is None or statistics.median(wall) <= wall_goal)
    print(flush=True)
    return all(verdicts)


def sox_of(wav, png):
    return ["sox", wav, "-n", "spectrogram", *SOX_PICTURE, "-o", png]


def choices(builds, one, pinned, goal):
    """Each build's default picture and its picture of CHOSEN, then SoX's two nearest peers."""
    trim = ["trim", "0", f"{CHOSEN_SPAN}s"]
    soxes = [Command("sox, 2048 points", pinned + ["sox", one, "-n", *trim, "spectrogram", *SOX_LONGEST,
                                                   "-o", "sox2048.png"], 1, ["sox2048.png"], sox=True),
             Command("sox, rate 24k, 2048 points",
                     pinned + ["sox", one, "-n", *trim, "rate", "24k", "spectrogram", *SOX_LONGEST,
                               "-o", "sox24k.png"], 1, ["sox24k.png"], sox=True)]
    commands = []
    for i, (label, cli) in enumerate(builds):
        default = Command(f"{label}, default picture", pinned + [cli, "render", one, "-o", f"default{i}.png"],
                          1, [f"default{i}.png"])
        chosen = Command(f"{label} {' '.join(CHOSEN)}",
                         pinned + [cli, "render", one, *CHOSEN, "-o", f"chosen{i}.png"], 1, [f"chosen{i}.png"])
        chosen.versus = [(default, goal, None)] + [(sox, None, None) for sox in soxes]
        commands += [default, chosen]
    return commands + soxes


def scenario(kind, builds, folder, inputs, pinned, count, goal):
    """The commands of one scenario: each build's, then SoX's."""
    if kind == "choices":
        return choices(builds, inputs["names"][0] + ".wav", pinned, goal)
    commands = []
    if kind == "one":
        one = inputs["names"][0] + ".wav"
        for i, (label, cli) in enumerate(builds):
            commands.append(Command(label, pinned + [cli, "render", one, "--fit", "-o", f"ours{i}.png"],
                                    1, [f"ours{i}.png"]))
        commands.append(Command("sox", pinned + sox_of(one, "sox.png"), 1, ["sox.png"], sox=True))
    elif kind == "batch":
        names = inputs["names"]
        for i, (label, cli) in enumerate(builds):
            commands.append(Command(label, pinned + [cli, "render", *[n + ".wav" for n in names], "--fit",
                                                     "--format", "png", "-o", f"ours{i}"],
                                    len(names), [f"ours{i}/{n}.png" for n in names]))
        os.makedirs(os.path.join(folder, "sox"), exist_ok=True)
        with open(os.path.join(folder, "names"), "w") as listing:
            listing.write("".join(n + "\n" for n in names))
        commands.append(Command(f"sox, xargs -P {count}",
                                pinned + ["xargs", "-a", "names", "-P", str(count), "-I", "{}",
                                          *sox_of("{}.wav", "sox/{}.png")],
                                len(names), [f"sox/{n}.png" for n in names], sox=True))
    elif kind == "overview":
        hour = inputs["hour"]
        for i, (label, cli) in enumerate(builds):
            commands.append(Command(label, pinned + [cli, "render", hour, "--overview", "--fit",
                                                     "-o", f"overview{i}.png"], 1, [f"overview{i}.png"]))
        commands.append(Command("sox", pinned + sox_of(hour, "overview-sox.png"), 1, ["overview-sox.png"],
                                sox=True))
    elif kind == "pages":
        ten, frames = inputs["ten"], inputs["ten_frames"]
        pages = (frames + PAGE - 1) // PAGE
        for i, (label, cli) in enumerate(builds):
            os.makedirs(os.path.join(folder, f"pages{i}"), exist_ok=True)
            commands.append(Command(label, pinned + [cli, "render", ten, "--pages", "--fit", "--format", "png",
                                                     "-o", f"pages{i}"], pages,
                                    [f"pages{i}/ten-{p + 1:04d}.png" for p in range(pages)]))
        os.makedirs(os.path.join(folder, "pages-sox"), exist_ok=True)
        with open(os.path.join(folder, "page-starts"), "w") as listing:
            listing.write("".join(f"{min(p * PAGE, frames - PAGE)}\n" for p in range(pages)))
        commands.append(Command(f"sox per page, xargs -P {count}",
                                pinned + ["xargs", "-a", "page-starts", "-P", str(count), "-I", "{}",
                                          "sox", ten, "-n", "trim", "{}s", f"{PAGE}s", "spectrogram",
                                          *SOX_PICTURE, "-o", "pages-sox/{}.png"],
                                pages, [f"pages-sox/{min(p * PAGE, frames - PAGE)}.png" for p in range(pages)],
                                sox=True))
    for c in commands[:-1]:
        c.versus = [(commands[-1], goal, 1.0)]
    return commands


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pel-cli", action="append", metavar="[LABEL=]PATH",
                        help="pel-cli to time (repeatable; default build/pel-cli)")
    parser.add_argument("--rounds", type=int, default=21, help="rounds of one, batch and choices (default 21)")
    parser.add_argument("--long-rounds", type=int, default=11, help="rounds of overview and pages (default 11)")
    parser.add_argument("--files", type=int, default=100)
    parser.add_argument("--scenarios", default="one,batch,overview,pages,choices")
    parser.add_argument("--cores", default="all,2")
    parser.add_argument("--dir", default="/tmp/pel-sox-inputs", help="where the long inputs are made and kept")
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
    builds = list(zip(labels, clis))
    kinds = args.scenarios.split(",")

    allowed = sorted(os.sched_getaffinity(0))
    with open("/proc/cpuinfo") as info:
        model = next((line.split(":", 1)[1].strip() for line in info if line.startswith("model name")), "?")
    print(f"machine: {model}, {len(allowed)} cores for this process; load average "
          f"{' '.join(f'{x:.1f}' for x in os.getloadavg())} at the start")
    print(f"rounds: {args.rounds} (one, batch, choices), {args.long_rounds} (overview, pages), after 2 warm-up runs "
          f"of each command\n", flush=True)

    os.makedirs(args.dir, exist_ok=True)
    met = True
    with tempfile.TemporaryDirectory(prefix="pel-sox-") as folder:
        inputs = {"names": make_wavs(folder, args.files if "batch" in kinds else 1)}
        if "overview" in kinds:
            inputs["hour"] = long_wav(args.dir, "hour.wav", 3600)
        if "pages" in kinds:
            inputs["ten"] = long_wav(args.dir, "ten.wav", 600)
            inputs["ten_frames"] = 600 * RATE
        for kind in kinds:
            for cores in args.cores.split(","):
                pinned = ["taskset", "-c", "0,1"] if cores == "2" else []
                count = 2 if cores == "2" else len(allowed)
                where = "2 cores (taskset -c 0,1)" if cores == "2" else f"all {count} cores"
                commands = scenario(kind, builds, folder, inputs, pinned, count, GOALS[(kind, cores)])
                rounds = args.rounds if kind in ("one", "batch", "choices") else args.long_rounds
                measure(commands, rounds, folder)
                met &= report(f"{kind}, {where}, load {os.getloadavg()[0]:.1f}:", commands,
                              RSS_GOAL_MB.get(kind))
    print(f"load average {' '.join(f'{x:.1f}' for x in os.getloadavg())} at the end")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
