"""Renderer figures under Wine + llvmpipe (printed, not asserted).

Each run starts Orvanel.dll over the fixture desktop with its timing file
(ORVANEL_RENDERER_TIMING) and the emulated display preloaded
(emulated_display.c), lets it run for 16.5 s after its window appears and
ends it with a key. Read from outside, in /proc: the processor time of the
renderer, the X server and the wineserver over the still seconds (0.5 to 3.5 s
after the window appears) and over the tumble (6 to 16 s), in seconds a
second. From the emulated display: the animation's steps a second over the
tumble, as pictures put on the screen unlike the one before, for any build.
From the timing file: start to first frame; the capture, conversion and
upload; what one drawn frame took, and the loop's wake-ups a second where the
build counts them. The yardstick for the start and for a frame is
bare_views.exe, the same work with nothing around it, drawing frames one
after another.

Then start to first frame through the user's wallpaper beside through the
copy, on screens of 1920 x 1080 and 3840 x 2160, each with a JPEG wallpaper of
its own size placed by Fill: the copy over the fixture desktop, the wallpaper
over a flat one (the copy one colour), run alternately in one session.

  bench_renderer.py               this build at 1024 x 768 on a display that
                                  waits for nothing (Xvfb as it is), that waits
                                  for the retrace in a swap, and that presents
                                  through a flip queue two deep at 60 Hz; at
                                  3840 x 2160; and on two 1024 x 768 monitors
                                  (Xorg's dummy driver); then the wallpaper
                                  against the copy
  bench_renderer.py --base DIST   the same, with the renderer in DIST (an earlier
                                  build) run alternately beside this one (the
                                  wallpaper against the copy: this build only)
"""

import argparse
import math
import os
import statistics
import subprocess
import tempfile
import time

import harness
import names
import wallpaper
from harness import Monitor

# Each: a name, the screen, and how the display takes a swap (the emulated
# display's ORVANEL_DISPLAY_WAIT: none, retrace, queue at 60 Hz, 2 deep).
CONFIGS = [
    ("1024x768", (1024, 768), "none"),
    ("1024x768, a swap that waits for the retrace", (1024, 768), "retrace"),
    ("1024x768, a flip queue two deep at 60 Hz", (1024, 768), "queue"),
    ("3840x2160", (3840, 2160), "none"),
    ("two 1024x768 monitors", [Monitor(1024, 768), Monitor(1024, 768, 1024, 0)], "none"),
]
# Screen sizes of the wallpaper against the copy; the wallpaper is a JPEG of
# the same size.
WALLPAPER_SCREENS = [(1920, 1080), (3840, 2160)]
STILL = (0.5, 3.5)    # seconds after the window appears
TUMBLE = (6.0, 16.0)
BARE_SECONDS = 3.0
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def session(screen):
    """A session on `screen`: (width, height) on Xvfb, or a list of Monitor."""
    if isinstance(screen, list):
        return harness.Session(monitors=screen)
    return harness.Session(*screen)


def cpu_seconds(pid):
    """User and system time of a process and all its threads so far."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def session_processes(s):
    """The renderer's process and the wineserver of this session's display."""
    renderer = server = None
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/environ" % entry, "rb") as f:
                environ = f.read().split(b"\0")
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                command = f.read().replace(b"\0", b" ").lower()
            with open("/proc/%s/comm" % entry) as f:
                comm = f.read().strip()
        except OSError:
            continue
        if ("DISPLAY=%s" % s.display).encode() not in environ:
            continue
        if comm.startswith("wineserver"):
            server = int(entry)
        elif b"orvanel.dll" in command:
            renderer = int(entry)
    return renderer, server


def over_tumble(ticks):
    """Ms a drawn frame, and the loop's wake-ups a second where the renderer
    counts them, between the tick lines nearest the tumble's start and end."""
    inside = [t for t in ticks if TUMBLE[0] - 0.5 <= t["at"] <= TUMBLE[1] + 0.5]
    if len(inside) < 2:
        return {}
    a, b = inside[0], inside[-1]
    figures = {}
    if b["frames"] > a["frames"]:
        figures["frame_ms"] = (b["draw_ms"] - a["draw_ms"]) / (b["frames"] - a["frames"])
    if "wakeups" in a and "wakeups" in b:
        figures["wakeups_per_s"] = (b["wakeups"] - a["wakeups"]) / (b["at"] - a["at"])
    return figures


def renderer_run(screen, wait, dist):
    exe = os.path.join(dist, "Orvanel.dll")
    with session(screen) as s, tempfile.TemporaryDirectory() as tmp:
        timing = os.path.join(tmp, "timing.txt")
        counts = os.path.join(tmp, "counts.txt")
        s.start_fixture_desktop()
        env = harness.emulated_display(counts, wait, 60, 2)
        env["ORVANEL_RENDERER_TIMING"] = harness.windows_path(timing)
        p = s.start(exe, env=env)
        s.wait_window(names.RENDERER, timeout=30, visible=True)
        shown = time.monotonic()
        renderer, server = session_processes(s)
        pids = {"renderer": renderer, "X server": s.x.proc.pid, "wineserver": server}
        samples = {}
        for moment in sorted(set(STILL + TUMBLE)):
            time.sleep(max(0.0, shown + moment - time.monotonic()))
            samples[moment] = ({name: cpu_seconds(pid) if pid else None
                                for name, pid in pids.items()}, time.monotonic(),
                               harness.read_display_counts(counts))
        time.sleep(max(0.0, shown + TUMBLE[1] + 0.5 - time.monotonic()))
        s.key("space")
        p.wait(5)
        values, ticks = harness.read_timing(timing)
    result = dict(values)
    result.update(over_tumble(ticks))
    # Steps: the pictures put on the screen unlike the one before, counted
    # by the emulated display the same way for any build.
    (_, t0, (_, changes0)), (_, t1, (_, changes1)) = samples[TUMBLE[0]], samples[TUMBLE[1]]
    result["steps_per_s"] = (changes1 - changes0) / (t1 - t0)
    for key, (start, end) in (("still", STILL), ("tumble", TUMBLE)):
        (before, t0, _), (after, t1, _) = samples[start], samples[end]
        parts = {name: (after[name] - before[name]) / (t1 - t0)
                 for name in pids if before[name] is not None and after[name] is not None}
        result["cpu_" + key] = sum(parts.values())
        for name, value in parts.items():
            result["cpu_%s %s" % (key, name)] = value
    return result


def bare_run(screen):
    with session(screen) as s:
        s.start_fixture_desktop()
        r = subprocess.run(["wine", s.testbin("bare_views.exe"), str(BARE_SECONDS)], env=s.env,
                           capture_output=True, text=True, timeout=60)
    values = {}
    for line in r.stdout.splitlines():
        parts = line.split()
        if parts and parts[0] == "first_frame_ms":
            values["first_frame_ms"] = float(parts[1])
        elif parts and parts[0] == "frames" and float(parts[1]) > 0:
            values["frame_ms"] = float(parts[3]) * 1000.0 / float(parts[1])
    return values


def first_frame_run(s, show_desktop, picture):
    """One start of the renderer over the desktop that `show_desktop` puts up,
    ended by a key once its timing file has the first frame; its figures. The
    renderer must have shown `picture` ("copy" or "wallpaper")."""
    timing = os.path.join(s.tmp, "timing.txt")
    if os.path.exists(timing):
        os.unlink(timing)
    desktop = show_desktop()
    p = s.start(s.dist(names.RENDERER_FILE),
                env={"ORVANEL_RENDERER_TIMING": harness.windows_path(timing)})
    try:
        s.wait_window(names.RENDERER, timeout=30, visible=True)
    except AssertionError as e:
        code = p.wait(0)
        p.kill()
        raise AssertionError("%s (the renderer %s)" % (
            e, "is still running" if code is None else "ended with code %s" % code)) from e
    s.wait_until(lambda: os.path.exists(timing) and
                 "first_frame_ms" in harness.read_timing(timing)[0],
                 timeout=30, what="the first frame")
    values = harness.read_timing(timing)[0]
    s.key("space")
    p.wait(5)
    p.kill()
    desktop.kill()
    shown = "wallpaper" if values.get("wallpaper_monitors", 0) > 0 else "copy"
    if shown != picture:
        raise RuntimeError("the renderer showed the %s, not the %s" % (shown, picture))
    return values


def wallpaper_against_copy(size, runs):
    """Start to first frame through the wallpaper (a JPEG of the screen's
    size, Fill) and through the copy, alternately: (copy runs, wallpaper runs)."""
    copy, paper = [], []
    with harness.Session(*size, own_prefix=wallpaper.PREFIX) as s:
        picture = wallpaper.grid(size[0], size[1], 8, 4)
        path = wallpaper.save_jpeg(picture, os.path.join(s.tmp, "wallpaper.jpg"))
        wallpaper.set_wallpaper(s, path, "fill")
        wallpaper.set_transcoded(s, None)
        flat = wallpaper.flat_bmp(s.tmp)
        for _ in range(runs):
            copy.append(first_frame_run(s, s.start_fixture_desktop, "copy"))
            paper.append(first_frame_run(s, lambda: s.start_desktop_picture(flat), "wallpaper"))
    return copy, paper


def report_wallpaper(size, runs_each, copy, paper):
    print("== start to first frame, %dx%d: through the wallpaper (%dx%d JPEG, Fill) against "
          "through the copy; medians (lowest to highest) of %d runs each, alternating"
          % (size + size + (runs_each,)))
    print("%-28s%-26s%-26s%s" % ("", "copy", "wallpaper", "wallpaper / copy"))
    for label, key, digits in ROWS[-5:] + [("wallpaper, ms", "wallpaper_ms", 1)]:
        print("%-28s%-26s%-26s%s" % (label, summary(copy, key, digits),
                                     summary(paper, key, digits),
                                     ratio(median(paper, key), median(copy, key))))
    print(flush=True)


def figures(runs, key):
    return [r[key] for r in runs if key in r]


def median(runs, key):
    values = figures(runs, key)
    return statistics.median(values) if values else float("nan")


def ratio(a, b):
    return "%.2f" % (a / b) if b and not math.isnan(a) and not math.isnan(b) else "-"


def summary(runs, key, digits):
    values = figures(runs, key)
    if not values:
        return "-"
    f = "%%.%df" % digits
    return (f + " (" + f + " to " + f + ")") % (statistics.median(values), min(values),
                                                 max(values))


ROWS = [
    ("CPU s/s while tumbling", "cpu_tumble", 2),
    ("  of which the renderer", "cpu_tumble renderer", 2),
    ("  the X server", "cpu_tumble X server", 2),
    ("  the wineserver", "cpu_tumble wineserver", 3),
    ("CPU s/s while still", "cpu_still", 3),
    ("  of which the renderer", "cpu_still renderer", 3),
    ("  the X server", "cpu_still X server", 3),
    ("  the wineserver", "cpu_still wineserver", 3),
    ("steps a second", "steps_per_s", 1),
    ("wake-ups a second", "wakeups_per_s", 1),
    ("one drawn frame, ms", "frame_ms", 2),
    ("start to first frame, ms", "first_frame_ms", 0),
    ("capture, ms", "capture_ms", 1),
    ("conversion, ms", "conversion_ms", 1),
    ("upload, ms", "upload_ms", 1),
    ("capture and upload, ms", "capture_upload_ms", 1),
]


def report(name, runs_each, this, bare, base=None):
    columns = ["this build"] + (["base", "this / base"] if base is not None else [])
    print("== %s: medians (lowest to highest) of %d runs each" % (name, runs_each))
    print("%-28s" % "" + "".join("%-26s" % c for c in columns))
    for label, key, digits in ROWS:
        cells = [summary(this, key, digits)]
        if base is not None:
            cells.append(summary(base, key, digits))
            cells.append(ratio(median(this, key), median(base, key)))
        print("%-28s" % label + "".join("%-26s" % c for c in cells))
    print("%-28s%s" % ("bare program: a frame, ms", summary(bare, "frame_ms", 2)))
    print("%-28s%s" % ("bare program: first frame", summary(bare, "first_frame_ms", 0)))
    for who, runs in [("this build", this)] + ([("base", base)] if base is not None else []):
        print("%s against the bare program: a drawn frame %s x, start %s x"
              % (who, ratio(median(runs, "frame_ms"), median(bare, "frame_ms")),
                 ratio(median(runs, "first_frame_ms"), median(bare, "first_frame_ms"))))
    print(flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--base", help="folder of an earlier build's Orvanel.dll")
    parser.add_argument("--runs", type=int, default=5, help="runs of each program")
    parser.add_argument("--only", choices=[name for name, _, _ in CONFIGS] + ["wallpaper"],
                        help="one of the screens alone, or the wallpaper against the copy")
    args = parser.parse_args()
    for name, screen, wait in CONFIGS:
        if args.only and name != args.only:
            continue
        this, base, bare = [], [], []
        for _ in range(args.runs):
            this.append(renderer_run(screen, wait, harness.dist_dir()))
            if args.base:
                base.append(renderer_run(screen, wait, args.base))
            if wait == "none":
                bare.append(bare_run(screen))
        report(name, args.runs, this, bare, base if args.base else None)
    if not args.only or args.only == "wallpaper":
        for size in WALLPAPER_SCREENS:
            copy, paper = wallpaper_against_copy(size, args.runs)
            report_wallpaper(size, args.runs, copy, paper)


if __name__ == "__main__":
    main()
