# Start-up and shutdown of the real executable on one core, each run from a fresh process:
# process start to the end of the first frame (headless, and in a window drawn by Mesa's
# software renderer through SDL's offscreen driver), and the quit frame to the process's exit.
# The game prints the monotonic clock at both moments (--timing); the clock is the system's, so
# the figures are comparable with the time taken here just before starting the process.
# Every run shares one data folder whose sound cache the first, unmeasured run makes.
import os
import subprocess
import tempfile
import time


def _run_once(exe, data, extra):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    started = time.monotonic_ns()
    proc = subprocess.run(pinned([exe, "--frames", "1", "--timing", "--data-dir", data] + extra),
                          env=env, capture_output=True, text=True, check=False)
    ended = time.monotonic_ns()
    marks = {}
    for line in proc.stderr.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[0] == "timing":
            marks[parts[1]] = int(parts[2])
    if proc.returncode != 0 or "first-frame" not in marks or "quit-frame" not in marks:
        return None
    return ((marks["first-frame"] - started) / 1e6, (ended - marks["quit-frame"]) / 1e6)


def _measure(extra, which):
    def measure(build, repetitions):
        exe = os.path.join(build, "app", "hornstorm")
        with tempfile.TemporaryDirectory() as data:
            if _run_once(exe, data, extra) is None:  # makes the sound cache
                return []
            runs = [_run_once(exe, data, extra) for _ in range(max(repetitions, 5))]
        return [r[which] for r in runs if r is not None]
    return measure


COMMANDS = [
    ("start-up: process start to end of first frame, headless, one core",
     _measure(["--headless"], 0), 250.0, "ms"),
    ("start-up: process start to end of first frame, window (software GL), one core",
     _measure([], 0), 400.0, "ms"),
    ("shutdown: quit frame to process exit, headless, one core",
     _measure(["--headless"], 1), 30.0, "ms"),
]
