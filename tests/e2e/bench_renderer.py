"""Renderer figures under Wine + llvmpipe (printed, not asserted).

Each run starts Orvanel.dll over the fixture desktop and reads the timings it
writes (ORVANEL_RENDERER_TIMING): process start to first frame, capture +
conversion + upload, and frames per second over about 3 s.

  bench_renderer.py                 the renderer at 1024 x 768 and 1920 x 1080,
                                    its frame rate beside bare_quad.exe (one
                                    textured quad and nothing else)
  bench_renderer.py --base DIST     this renderer against the one in DIST (an
                                    earlier build), 8 alternating runs each at
                                    1024 x 768
"""

import argparse
import os
import statistics
import subprocess
import tempfile
import time

import harness
import names


def read_timing(path):
    values = {}
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2:
                values[parts[0]] = float(parts[1])
                if parts[0] == "frames" and len(parts) >= 4 and float(parts[3]) > 0:
                    values["fps"] = float(parts[1]) / float(parts[3])
    return values


def renderer_run(width, height, dist=None):
    """One run of the renderer in `dist` (default: this build's)."""
    exe = os.path.join(dist or harness.dist_dir(), "Orvanel.dll")
    with harness.Session(width, height) as s, tempfile.TemporaryDirectory() as tmp:
        timing = os.path.join(tmp, "timing.txt")
        s.start_fixture_desktop()
        p = s.start(exe, env={"ORVANEL_RENDERER_TIMING": harness.windows_path(timing)})
        s.wait_window(names.RENDERER, timeout=30)
        time.sleep(3.0)
        s.key("space")
        p.wait(5)
        return read_timing(timing)


def bare_quad_fps(width, height):
    with harness.Session(width, height) as s:
        r = subprocess.run(["wine", s.testbin("bare_quad.exe"), "3"], env=s.env,
                           capture_output=True, text=True, timeout=60)
        parts = r.stdout.split()
        return float(parts[1]) / float(parts[3])


def summary(values, unit, digits=0):
    """Median and spread (lowest to highest) of the runs."""
    if not values:
        return "no figures"
    f = "%%.%df" % digits
    return (f + " %s (%s to %s)") % (statistics.median(values), unit, f % min(values),
                                     f % max(values))


def figures(runs, key):
    return [r[key] for r in runs if key in r]


def against_bare_quad(runs_each):
    for width, height in [(1024, 768), (1920, 1080)]:
        runs = [renderer_run(width, height) for _ in range(runs_each)]
        bare = statistics.median(bare_quad_fps(width, height) for _ in range(3))
        fps = statistics.median(figures(runs, "fps") or [float("nan")])
        print("%dx%d: start to first frame %s, capture+conversion+upload %s, %s "
              "(bare quad loop %.1f, ratio %.2f); %d runs"
              % (width, height, summary(figures(runs, "first_frame_ms"), "ms"),
                 summary(figures(runs, "capture_upload_ms"), "ms"),
                 summary(figures(runs, "fps"), "frames/s", 1), bare, fps / bare, runs_each))


def against_base(base_dist, runs_each):
    new, base = [], []
    for _ in range(runs_each):
        new.append(renderer_run(1024, 768))
        base.append(renderer_run(1024, 768, base_dist))
    for key, unit, digits in [("first_frame_ms", "ms", 0), ("fps", "frames/s", 1)]:
        n, b = figures(new, key), figures(base, key)
        ratio = statistics.median(n) / statistics.median(b) if n and b else float("nan")
        print("1024x768 %s: this build %s, base %s, ratio %.3f; %d alternating runs each"
              % (key, summary(n, unit, digits), summary(b, unit, digits), ratio, runs_each))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--base", help="folder of an earlier build's Orvanel.dll")
    parser.add_argument("--runs", type=int, default=None, help="runs of each program")
    args = parser.parse_args()
    if args.base:
        against_base(args.base, args.runs or 8)
    else:
        against_bare_quad(args.runs or 5)


if __name__ == "__main__":
    main()
