#!/usr/bin/env python3
"""Builds the benchmarks (Release), runs them on one core and prints each figure against its goal.

Every figure is a ratio or a share: measured / goal (<= 1.0 meets the goal) or a named ratio
between two measurements. Each is measured several times (--repetitions, 3 by default) and
printed as its median with the lowest and highest value. Add a figure by appending to FIGURES,
or in a bench/figures.d/*.py file: FIGURES for Google Benchmark programs, COMMANDS for
measurements of whole processes (a function of the build folder and the repetitions that
returns the measured values).
"""
import argparse
import json
import os
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "release")


def counter(run, name):
    return run[name] if name in run else None


# The one core every measured program runs on (--core); two runs on the same core at once
# would measure each other.
CORE = ["0"]


def pinned(cmd):
    """`cmd` run on the measuring core."""
    return ["taskset", "-c", CORE[0]] + list(cmd)


# (label, program, benchmark name, value reader, goal, unit)
FIGURES = [
    ("empty Update dispatch per component at 10,000 components", "core",
     "BM_EmptyUpdateDispatch/10000", lambda r: counter(r, "ns_per_call") * 1e9, 20.0, "ns"),
    ("routine resume", "core", "BM_RoutineResume/1000",
     lambda r: counter(r, "ns_per_resume") * 1e9, 25.0, "ns"),
]
EXTRA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "figures.d")


def load_extra():
    """Other programs add their figures as bench/figures.d/*.py files (FIGURES, COMMANDS)."""
    figures, commands = [], []
    if os.path.isdir(EXTRA):
        for name in sorted(os.listdir(EXTRA)):
            if name.endswith(".py"):
                scope = {"counter": counter, "pinned": pinned}
                with open(os.path.join(EXTRA, name)) as f:
                    exec(compile(f.read(), name, "exec"), scope)  # our own files, in-tree
                figures.extend(scope.get("FIGURES", []))
                commands.extend(scope.get("COMMANDS", []))
    return figures, commands


def run_program(build, program, repetitions):
    """Every repetition's run of each benchmark of `program`, by benchmark name."""
    exe = os.path.join(build, "bench", program, "bench_" + program)
    cmd = pinned([exe, "--benchmark_format=json", f"--benchmark_repetitions={repetitions}"])
    res = subprocess.run(cmd, capture_output=True, text=True, check=True)
    data = json.loads(res.stdout)
    runs = {}
    for b in data["benchmarks"]:
        if b.get("run_type", "iteration") == "iteration":
            runs.setdefault(b.get("run_name", b["name"]), []).append(b)
    return runs


def print_figure(label, values, goal, unit):
    if not values:
        print(f"{label:78} {'missing':>12}")
        return
    median = statistics.median(values)
    spread = f"{min(values):.3f}..{max(values):.3f}"
    ratio = f"{median / goal:7.2f}" if goal else "      -"
    goal_text = f"{goal:g} {unit}" if goal else "-"
    print(f"{label:78} {median:10.3f} {unit:3} {spread:>19} {goal_text:>10} {ratio}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--only", default="", help="only figures whose label contains this")
    parser.add_argument("--build-dir", default="",
                        help="measure the programs already built in this folder (no build)")
    parser.add_argument("--core", type=int, default=0,
                        help="the core the programs run on (0 unless another run is using it)")
    args = parser.parse_args()
    CORE[0] = str(args.core)
    build = os.path.abspath(args.build_dir) if args.build_dir else BUILD
    if not args.build_dir:
        subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", "--preset", "release"], cwd=ROOT, check=True)
    extra_figures, commands = load_extra()
    figures = [f for f in FIGURES + extra_figures if args.only in f[0]]
    results = {}
    print(f"{'figure':78} {'median':>14} {'min..max':>19} {'goal':>10} {'ratio':>7}")
    for label, program, bench, read, goal, unit in figures:
        if program not in results:
            results[program] = run_program(build, program, args.repetitions)
        runs = results[program].get(bench, [])
        values = [read(r) if callable(read) else read for r in runs]
        print_figure(label, [v for v in values if v is not None], goal, unit)
    for label, measure, goal, unit in commands:
        if args.only in label:
            print_figure(label, measure(build, args.repetitions), goal, unit)
    return 0


if __name__ == "__main__":
    sys.exit(main())
