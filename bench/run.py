#!/usr/bin/env python3
"""Builds the benchmarks (Release), runs them on one core and prints each figure against its goal.

Every figure is a ratio or a share: measured / goal (<= 1.0 meets the goal) or a named ratio
between two measurements. Add a figure by appending to FIGURES.
"""
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "release")


def counter(run, name):
    return run[name] if name in run else None


# (label, program, benchmark name, value reader, goal, unit)
FIGURES = [
    ("empty Update dispatch per component at 10,000 components", "core",
     "BM_EmptyUpdateDispatch/10000", lambda r: counter(r, "ns_per_call") * 1e9, 20.0, "ns"),
    ("routine resume", "core", "BM_RoutineResume/1000",
     lambda r: counter(r, "ns_per_resume") * 1e9, None, "ns"),
]
EXTRA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "figures.d")


def load_extra():
    """Other programs add their figures as bench/figures.d/*.py files defining FIGURES."""
    out = []
    if os.path.isdir(EXTRA):
        for name in sorted(os.listdir(EXTRA)):
            if name.endswith(".py"):
                scope = {"counter": counter}
                with open(os.path.join(EXTRA, name)) as f:
                    exec(compile(f.read(), name, "exec"), scope)  # our own files, in-tree
                out.extend(scope.get("FIGURES", []))
    return out


def run_program(program):
    exe = os.path.join(BUILD, "bench", program, "bench_" + program)
    cmd = ["taskset", "-c", "0", exe, "--benchmark_format=json"]
    res = subprocess.run(cmd, capture_output=True, text=True, check=True)
    data = json.loads(res.stdout)
    return {b["name"]: b for b in data["benchmarks"]}


def main():
    subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "release"], cwd=ROOT, check=True)
    figures = FIGURES + load_extra()
    results = {}
    print(f"{'figure':70} {'measured':>14} {'goal':>10} {'ratio':>7}")
    for label, program, bench, read, goal, unit in figures:
        if program not in results:
            results[program] = run_program(program)
        run = results[program].get(bench)
        if run is None:
            print(f"{label:70} {'missing':>14}")
            continue
        value = read(run) if callable(read) else read
        ratio = f"{value / goal:7.2f}" if goal else "      -"
        goal_text = f"{goal:g} {unit}" if goal else "-"
        print(f"{label:70} {value:10.3f} {unit:3} {goal_text:>10} {ratio}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
