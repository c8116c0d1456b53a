"""Orvanel.dll on its own under Wine + Xvfb, seen from outside.

The renderer starts over the fixture desktop, which it captures and shows still
until the first speed change (about 4 s after start), then tumbling against
black. Input that ends it: a key, a left click, a mouse movement of more than
30 pixels on both axes once the first timer tick has passed.
"""

import os
import subprocess
import tempfile
import time
import unittest

from PIL import Image

import harness
import names
from fixture import pattern

TITLE = names.RENDERER
MOUSE_START = (500, 400)


def frames_drawn(timing):
    """The frames drawn by the last timer tick, from the renderer's timing file."""
    ticks = harness.read_timing(timing)[1]
    return int(ticks[-1]["frames"]) if ticks else None


class RendererSession:
    """The fixture desktop, the mouse at MOUSE_START, and the renderer on top;
    with `timing`, the renderer writes its timing file there; `env` adds to
    its environment."""

    def __init__(self, s, timing=None, env=None):
        self.s = s
        s.start_fixture_desktop()
        s.move_to(*MOUSE_START)
        self.started = time.monotonic()
        env = dict(env or {})
        if timing:
            env["ORVANEL_RENDERER_TIMING"] = harness.windows_path(timing)
        self.proc = s.start(s.dist(names.RENDERER_FILE), env=env)
        s.wait_window(TITLE, timeout=30, visible=True)
        self.shown = time.monotonic()

    def alive_after(self, seconds):
        """True when the renderer is still running `seconds` from now."""
        return self.proc.wait(seconds) is None

    def wait_since_shown(self, seconds):
        time.sleep(max(0.0, self.shown + seconds - time.monotonic()))


class RendererRun(unittest.TestCase):
    def test_still_picture_then_tumbling_then_key_ends(self):
        # On a display that presents through a flip queue two deep at 60 Hz,
        # as Windows drivers do with vertical sync: a loop drawing every frame
        # steps 30 times a second there, one step every two frames, and no
        # more whatever the machine.
        with harness.Session(1024, 768) as s, tempfile.TemporaryDirectory() as tmp:
            counts = os.path.join(tmp, "counts.txt")
            r = RendererSession(s, env=harness.emulated_display(counts, "queue", 60, 2))
            info = s.window_info(TITLE)
            self.assertEqual(info["class"], "OpenGL")
            # Full screen: popup, clip siblings and children, visible; app window.
            self.assertEqual(int(info["style"], 16), 0x86000000 | 0x10000000)
            self.assertEqual(int(info["exstyle"], 16) & 0x40000, 0x40000)
            self.assertEqual(info["rect"], "0,0,1024,768")

            desktop = pattern(1024, 768)
            s.wait_until(lambda: s.matches(desktop), timeout=3,
                         what="first frames showing the captured desktop")
            harness.save_artifact(s.screenshot(), "renderer_still.png")

            # About 6 s after start the quad has turned and black shows round it.
            time.sleep(max(0.0, r.started + 6.0 - time.monotonic()))
            moved = s.screenshot()
            harness.save_artifact(moved, "renderer_tumbling.png")
            self.assertGreater(harness.mean_difference(moved, desktop), 5.0)
            self.assertGreater(harness.black_fraction(moved), 0.02)

            # Ten seconds of tumbling, counted as the pictures put on the screen.
            before, at = harness.read_display_counts(counts)[1], time.monotonic()
            r.wait_since_shown(16.0)
            steps = (harness.read_display_counts(counts)[1] - before) / (time.monotonic() - at)
            self.assertLessEqual(steps, 35.0, "steps a second ahead of the retrace")
            self.assertGreater(steps, 15.0, "steps a second")

            s.key("space")
            self.assertEqual(r.proc.wait(1.0), 0, "a key press ends the renderer")
            s.wait_window(TITLE, timeout=2, gone=True)

    def test_still_picture_drawn_once_and_again_where_a_window_uncovered_it(self):
        with harness.Session(1024, 768) as s, tempfile.TemporaryDirectory() as tmp:
            timing = os.path.join(tmp, "timing.txt")
            r = RendererSession(s, timing)
            desktop = pattern(1024, 768)
            s.wait_until(lambda: s.matches(desktop), timeout=3, what="the still desktop")

            # Another program's window over part of the picture for a while.
            cover = subprocess.Popen(["wine", s.testbin("probe.exe"), "cover", "200", "150",
                                      "400", "300", "700"], env=s.env, stdout=subprocess.PIPE)
            self.assertEqual(cover.stdout.readline().strip(), b"covered")
            s.wait_until(lambda: not s.matches(desktop), timeout=2, what="the window over it")
            self.assertEqual(cover.wait(10), 0)
            s.wait_until(lambda: s.matches(desktop), timeout=1,
                         what="the picture whole again where the window was")
            harness.save_artifact(s.screenshot(), "renderer_uncovered.png")

            # The picture has not moved for three seconds: it was drawn once,
            # and once more where it was uncovered; not a frame a pass.
            r.wait_since_shown(3.2)
            self.assertLessEqual(frames_drawn(timing), 5)
            s.key("space")
            self.assertEqual(r.proc.wait(1.0), 0)

    def test_input_that_ends_the_run(self):
        # Each in a fresh run: the action, when it is made after the window
        # shows, and how long the renderer may take to end after it.
        cases = [
            ("left click", 0.0, 1.0, lambda s: s.click(1)),
            ("31 by 31 after the first tick", 1.6, 1.0,
             lambda s: s.move_to(MOUSE_START[0] + 31, MOUSE_START[1] + 31)),
            # What Alt+F4 or a close box does: the default processing destroys
            # the window, and the renderer never runs on without it. Hiding a
            # window on an X server without a window manager makes Wine wait 2 s
            # for a withdrawal that never comes, hence the longer limit.
            ("a close request destroys the window", 0.3, 4.0,
             lambda s: s.probe("close", TITLE)),
        ]
        for name, delay, limit, action in cases:
            with self.subTest(name), harness.Session(1024, 768) as s:
                r = RendererSession(s)
                r.wait_since_shown(delay)
                action(s)
                self.assertEqual(r.proc.wait(limit), 0, name)

    def test_input_that_does_not_end_the_run(self):
        x0, y0 = MOUSE_START
        # In order, each in one run; the renderer must outlive every step. The
        # window shows before the renderer has read the cursor's start and about
        # a second before its first tick, so the first move waits a little; the
        # moves after the tick must come before the first speed change, which
        # ignores the mouse again until the next tick.
        moves = [
            ("a moment for the set-up to end", lambda s: time.sleep(0.45)),
            ("large move before the first tick", lambda s: s.move_to(x0 + 400, y0 + 300)),
            ("back to the start", lambda s: s.move_to(x0, y0)),
            ("wait for the first tick", lambda s: time.sleep(0.8)),
            ("200 pixels right", lambda s: s.move_to(x0 + 200, y0)),
            ("200 pixels down", lambda s: s.move_to(x0, y0 + 200)),
            ("30 by 30", lambda s: s.move_to(x0 + 30, y0 + 30)),
            ("30 by 30 up and left", lambda s: s.move_to(x0 - 30, y0 - 30)),
        ]
        buttons_and_keys = [
            ("right click", lambda s: s.click(3)),
            ("middle click", lambda s: s.click(2)),
            ("wheel", lambda s: (s.click(4), s.click(5))),
            ("F10, a system key", lambda s: s.key("F10")),
            ("Alt alone", lambda s: s.key("alt")),
            ("Alt+X", lambda s: s.key_with("alt", "x")),
        ]
        for steps in (moves, buttons_and_keys):
            with harness.Session(1024, 768) as s:
                r = RendererSession(s)
                for name, action in steps:
                    action(s)
                    self.assertTrue(r.alive_after(0.15), "%s ended the renderer" % name)
                if steps is moves:
                    self.assertLess(time.monotonic() - r.shown, 3.5,
                                    "the moves must come before the first speed change")

    def test_wide_screen_shows_whole_picture_at_three_quarters(self):
        with harness.Session(1280, 720) as s:
            RendererSession(s)
            expected = Image.new("RGB", (1280, 720))
            expected.paste(pattern(960, 540), (160, 90))
            s.wait_until(lambda: s.matches(expected), timeout=3,
                         what="the whole picture at 3/4 size, centred")
            shot = s.screenshot()
            harness.save_artifact(shot, "renderer_wide.png")
            for box in [(0, 0, 1280, 80), (0, 640, 1280, 720), (0, 0, 150, 720),
                        (1130, 0, 1280, 720)]:
                self.assertGreater(harness.black_fraction(shot, box), 0.99, box)


if __name__ == "__main__":
    unittest.main()
