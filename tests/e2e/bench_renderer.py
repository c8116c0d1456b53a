"""Renderer figures under Wine + llvmpipe (printed, not asserted), 8 runs of each.

Each run starts Orvanel.dll over the fixture desktop and reads the timings it
writes (ORVANEL_RENDERER_TIMING): process start to first frame, capture +
conversion + upload, and frames per second over about 3 s. The yardstick is
bare_views.exe, the same work with nothing around it (mode change, window, GL,
one screen copy, a mipmapped texture and a flat quad per monitor, one swap a
frame), run alternately with the renderer.

  bench_renderer.py                 one screen of 1024 x 768 and of 1920 x 1080
                                    (Xvfb), then one and two 1024 x 768 monitors
                                    side by side (Xorg's dummy driver)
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
from harness import Monitor

SECONDS = 3.0


def read_timing(lines):
    values = {}
    for line in lines:
        parts = line.split()
        if len(parts) >= 2:
            values[parts[0]] = float(parts[1])
            if parts[0] == "frames" and len(parts) >= 4 and float(parts[3]) > 0:
                values["fps"] = float(parts[1]) / float(parts[3])
    return values


def session(screen):
    """A session on `screen`: (width, height) on Xvfb, or a list of Monitor."""
    if isinstance(screen, list):
        return harness.Session(monitors=screen)
    return harness.Session(*screen)


def renderer_run(screen, dist=None):
    """One run of the renderer in `dist` (default: this build's)."""
    exe = os.path.join(dist or harness.dist_dir(), "Orvanel.dll")
    with session(screen) as s, tempfile.TemporaryDirectory() as tmp:
        timing = os.path.join(tmp, "timing.txt")
        s.start_fixture_desktop()
        p = s.start(exe, env={"ORVANEL_RENDERER_TIMING": harness.windows_path(timing)})
        s.wait_window(names.RENDERER, timeout=30)
        time.sleep(SECONDS)
        s.key("space")
        p.wait(5)
        with open(timing) as f:
            return read_timing(f)


def bare_run(screen):
    with session(screen) as s:
        s.start_fixture_desktop()
        r = subprocess.run(["wine", s.testbin("bare_views.exe"), str(SECONDS)], env=s.env,
                           capture_output=True, text=True, timeout=60)
        return read_timing(r.stdout.splitlines())


def summary(values, unit, digits=0):
    """Median and spread (lowest to highest) of the runs."""
    if not values:
        return "no figures"
    f = "%%.%df" % digits
    return (f + " %s (%s to %s)") % (statistics.median(values), unit, f % min(values),
                                     f % max(values))


def figures(runs, key):
    return [r[key] for r in runs if key in r]


def ratio(a, b, key):
    a, b = figures(a, key), figures(b, key)
    return statistics.median(a) / statistics.median(b) if a and b else float("nan")


def against_bare(name, screen, runs_each):
    renderer, bare = [], []
    for _ in range(runs_each):
        renderer.append(renderer_run(screen))
        bare.append(bare_run(screen))
    print("%s: renderer: start to first frame %s, capture+conversion+upload %s, %s"
          % (name, summary(figures(renderer, "first_frame_ms"), "ms"),
             summary(figures(renderer, "capture_upload_ms"), "ms"),
             summary(figures(renderer, "fps"), "frames/s", 1)))
    print("%s: bare views: start to first frame %s, %s"
          % (name, summary(figures(bare, "first_frame_ms"), "ms"),
             summary(figures(bare, "fps"), "frames/s", 1)))
    print("%s: renderer / bare views: start %.2f x, frame rate %.3f x; %d alternating runs each"
          % (name, ratio(renderer, bare, "first_frame_ms"), ratio(renderer, bare, "fps"),
             runs_each))
    return renderer


def against_base(base_dist, runs_each):
    new, base = [], []
    for _ in range(runs_each):
        new.append(renderer_run((1024, 768)))
        base.append(renderer_run((1024, 768), base_dist))
    for key, unit, digits in [("first_frame_ms", "ms", 0), ("fps", "frames/s", 1)]:
        print("1024x768 %s: this build %s, base %s, ratio %.3f; %d alternating runs each"
              % (key, summary(figures(new, key), unit, digits),
                 summary(figures(base, key), unit, digits), ratio(new, base, key), runs_each))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--base", help="folder of an earlier build's Orvanel.dll")
    parser.add_argument("--runs", type=int, default=None, help="runs of each program")
    args = parser.parse_args()
    if args.base:
        against_base(args.base, args.runs or 8)
        return
    runs = args.runs or 8
    against_bare("1024x768", (1024, 768), runs)
    against_bare("1920x1080", (1920, 1080), runs)
    one = against_bare("one 1024x768 monitor", [Monitor(1024, 768)], runs)
    two = against_bare("two 1024x768 monitors", [Monitor(1024, 768), Monitor(1024, 768, 1024, 0)],
                       runs)
    print("two monitors / one: start %.2f x, frame rate %.3f x"
          % (ratio(two, one, "first_frame_ms"), ratio(two, one, "fps")))


if __name__ == "__main__":
    main()
