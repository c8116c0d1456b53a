"""Orvanel.scr /s on two monitors, under Wine on a private Xorg of the dummy
driver, seen from outside.

Each monitor shows its own part of the desktop as the user left it, then comes
loose and tumbles against black with the others; input anywhere ends the run as
on one monitor. The stand-in desktop differs per monitor (fixture.py), so a
monitor showing another's picture, or one picture stretched over both, does not
match. Positions below are X screen positions; Windows puts the primary at
(0, 0), so a monitor left of it has negative Windows coordinates.
"""

import os
import subprocess
import time
import unittest

from PIL import Image

import harness
import names
from harness import Monitor
from test_host import install

TITLE = names.RENDERER

RIGHT = [Monitor(1024, 768), Monitor(1024, 768, 1024, 0)]
LEFT = [Monitor(1024, 768, 800, 0), Monitor(800, 600, 0, 0)]
WIDE = [Monitor(1024, 768), Monitor(1280, 720, 1024, 0)]


def first_frame(monitor, desktop):
    """What the still scene shows of a monitor's desktop: the picture itself on
    a 4:3 monitor; on another proportion the whole picture at three quarters of
    the width and height, centred on black."""
    if monitor.width * 3 == monitor.height * 4:
        return desktop
    frame = Image.new("RGB", desktop.size)
    w, h = desktop.size
    frame.paste(desktop.resize((w * 3 // 4, h * 3 // 4)), (w // 8, h // 8))
    return frame


class Run:
    """The fixture desktop on every monitor, the cursor at `start` and
    Orvanel.scr /s started from a folder of its own."""

    def __init__(self, s, start):
        self.s = s
        folder = install(s.tmp)
        s.start_fixture_desktop()
        s.move_to(*start)
        self.started = time.monotonic()
        self.host = s.start(os.path.join(folder, "Orvanel.scr"), "/s", cwd=folder)
        s.wait_window(TITLE, timeout=30, visible=True)
        self.shown = time.monotonic()
        # The cursor is still where the user left it: the start of the mouse rule.
        primary = s.monitors[0]
        self.cursor = s.probe("cursor")[1].splitlines()[0]
        self.expected_cursor = "pos=%d,%d" % (start[0] - primary.x, start[1] - primary.y)

    def wait_since_shown(self, seconds):
        time.sleep(max(0.0, self.shown + seconds - time.monotonic()))

    def alive_after(self, seconds):
        return self.host.wait(seconds) is None


class MonitorsTest(unittest.TestCase):
    def assert_ended(self, s, run, what, limit=2.0):
        self.assertEqual(run.host.wait(limit), 0, what)
        s.wait_nothing_left()

    def test_each_monitor_shows_its_own_desktop_then_tumbles_and_a_click_there_ends(self):
        for name, monitors in [("right", RIGHT), ("left", LEFT), ("wide", WIDE)]:
            with self.subTest(name), harness.Session(monitors=monitors) as s:
                primary, second = monitors
                run = Run(s, (primary.x + 500, primary.y + 400))
                info = s.window_info(TITLE)
                left = min(m.x for m in monitors) - primary.x
                self.assertEqual(info["rect"], "%d,0,%d,%d" % (left, left + s.width, s.height),
                                 "one window over every monitor")

                desktops = s.fixture_desktops()
                expected = [first_frame(m, d) for m, d in zip(monitors, desktops)]
                s.wait_until(lambda: s.monitors_match(expected), timeout=3,
                             what="each monitor's first frames showing its own desktop")
                harness.save_artifact(s.screenshot(), "monitors_%s_still.png" % name)

                # About seven seconds after the start every monitor has moved,
                # and shows black round its picture.
                time.sleep(max(0.0, run.started + 7.0 - time.monotonic()))
                moved = s.screenshot()
                harness.save_artifact(moved, "monitors_%s_tumbling.png" % name)
                for m, desktop in zip(monitors, expected):
                    shot = moved.crop(m.box)
                    self.assertGreater(harness.mean_difference(shot, desktop), 5.0, m.box)
                    self.assertGreater(harness.black_fraction(shot), 0.02, m.box)

                s.move_to(second.x + second.width // 2, second.y + second.height // 2)
                s.click(1)
                self.assert_ended(s, run, "a left click on the second monitor")

    def test_mouse_rule_from_a_start_on_the_second_monitor(self):
        # The renderer keeps the start's low 16 bits: started left of the
        # primary (negative x), the x axis always counts as moved.
        cases = [
            ("right of the primary", RIGHT, (1500, 400),
             [(200, 0), (0, 200)], (31, 31)),
            ("left of the primary", LEFT, (300, 300),
             [(200, 0)], (0, 31)),
        ]
        for name, monitors, start, harmless, ending in cases:
            with self.subTest(name), harness.Session(monitors=monitors) as s:
                run = Run(s, start)
                self.assertEqual(run.cursor, run.expected_cursor)
                # After the first tick, before the first speed change.
                run.wait_since_shown(1.6)
                for dx, dy in harmless:
                    s.move_to(start[0] + dx, start[1] + dy)
                    self.assertTrue(run.alive_after(0.2), "%d, %d ended the run" % (dx, dy))
                self.assertLess(time.monotonic() - run.shown, 3.5)
                s.move_to(start[0] + ending[0], start[1] + ending[1])
                self.assert_ended(s, run, "%d, %d from the start" % ending)

    def test_a_monitor_switched_off_leaves_the_other_covered_and_a_key_ends(self):
        with harness.Session(monitors=RIGHT) as s:
            run = Run(s, (500, 400))
            run.wait_since_shown(0.5)
            subprocess.run(["xrandr", "--output", "DUMMY1", "--off"], env=s.env, check=True,
                           timeout=30)
            switched = time.monotonic()
            primary = s.fixture_desktops()[0]
            # Still before the tumble: the primary shows its desktop, whole, and
            # the window has left the monitor that went.
            s.wait_until(lambda: (s.window_info(TITLE) or {}).get("rect") == "0,0,1024,768",
                         timeout=2, what="the window over the remaining monitor")
            s.wait_until(lambda: s.monitors_match([primary], tolerance=6.0), timeout=0.5,
                         what="the remaining monitor showing its desktop")
            self.assertLess(time.monotonic() - switched, 2.0)
            harness.save_artifact(s.screenshot(), "monitors_switched_off.png")
            self.assertTrue(run.host.wait(0) is None, "the run goes on")
            s.key("space")
            self.assert_ended(s, run, "a key")


if __name__ == "__main__":
    unittest.main()
