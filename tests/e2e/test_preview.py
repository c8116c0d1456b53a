"""Orvanel.scr /p under Wine + Xvfb, inside the preview pane of a stand-in
settings panel (preview_pane.exe, tests/host/preview_pane.cpp).

The pane program starts Orvanel.scr in a process of its own, as the panel does,
and watches from the start in a tight loop: the preview must only ever appear
as a child of the pane, filling it. Wine 8 does not draw a window that another
process made a child of its own, so the picture is proved with the preview form
inside a pane of the pane program's own process.
"""

import os
import signal
import time
import unittest

from PIL import Image, ImageChops

import harness
import names
from harness import mean_difference, windows_path

PANE = "preview_pane.exe"
# A generous bound for the ends that must come "within a second", so that a
# loaded machine does not make the test flaky; the figures are printed.
WITHIN_A_SECOND = 2.0
# Ends measured from the start of the process include Wine's own start.
STARTED_AND_ENDED = 5.0
WS_CHILD = 0x40000000
WS_POPUP = 0x80000000
# Mean difference per channel allowed between the pane and the still.
PICTURE_TOLERANCE = 4.0
ARTIFACTS = os.path.join(harness.ROOT, "build", "e2e-artifacts")


def still_path():
    """The preview still as the picture generator drew it for this build."""
    return os.path.join(harness.pictures_dir(), "preview_still.bmp")


def read_report(path):
    with open(path, encoding="utf-8") as f:
        return dict(line.strip().split("=", 1) for line in f if "=" in line)


def rect(text):
    return tuple(int(v) for v in text.split(","))


def pane(s, *args, size=None, then=None):
    """Starts the pane program; returns (process, its report when done)."""
    log = os.path.join(s.tmp, "pane-%d.txt" % len(s.procs))
    options = []
    if size:
        options += ["--size", str(size[0]), str(size[1])]
    if then:
        options += ["--then", then]
    p = s.start(s.testbin(PANE), *options, *args, log=log)

    def done():
        return os.path.exists(log) and "done" in read_report(log)

    s.wait_until(done, 90, "the pane program's report")
    return p, read_report(log)


def assert_filled_child(test, report, what):
    """The preview became a child of the pane, filling it, never a top-level
    window, and ran on."""
    test.assertEqual(report.get("adopted"), "1", "%s: %s" % (what, report))
    test.assertEqual(report["parent_ok"], "1", what)
    test.assertEqual(rect(report["child_rect"]), rect(report["pane_rect"]), what)
    test.assertTrue(int(report["child_style"], 16) & WS_CHILD, what)
    test.assertFalse(int(report["child_style"], 16) & WS_POPUP, what)
    test.assertEqual(report["toplevel_visible"], "0", "%s: seen as a top-level window" % what)
    test.assertEqual(report["other_visible"], "0", what)
    test.assertGreater(int(report["polls"]), 10, "%s: the watch loop hardly ran" % what)
    test.assertEqual(report["ended_ms"], "-1", "%s: the preview ended" % what)


class PreviewTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(ARTIFACTS, exist_ok=True)

    def preview(self, s, args, **kw):
        return pane(s, "start", windows_path(s.dist("Orvanel.scr")), args, **kw)

    def others_running(self, s, *own):
        """Processes of the system in the session's prefix, except the pane
        programs (whose command lines name Orvanel.scr too)."""
        skip = {p.pid for p in own}
        return [pid for pid in s.programs_running(*harness.PROGRAMS)
                if pid not in skip]

    def assert_ended_without_window(self, report, what):
        self.assertEqual(report["adopted"], "0", what)
        self.assertNotEqual(report["ended_ms"], "-1", "%s: still running: %s" % (what, report))
        self.assertLess(int(report["ended_ms"]) / 1000.0, STARTED_AND_ENDED, what)
        self.assertEqual(report["own_windows"], "0", "%s: made a window: %s" % (what, report))
        self.assertEqual(report["toplevel_visible"], "0", what)
        self.assertEqual(report["exit_code"], "0", what)
        print("%s: ended %s ms after its start" % (what, report["ended_ms"]))

    # -- the preview in the pane --------------------------------------------
    def check_child_of_the_pane(self, dpi):
        with harness.Session(640, 480, dpi=dpi if dpi != 96 else None) as s:
            for args in ("/p %h", "/p:%h"):
                what = "%s at %d dpi" % (args, dpi)
                p, report = self.preview(s, args)
                self.assertEqual(report["dpi"], str(dpi), "the prefix's resolution")
                assert_filled_child(self, report, what)
                self.assertTrue(self.others_running(s, p), "%s: the preview runs on" % what)
                print("%s: in place %s ms after the start, %s polls" %
                      (what, report["adopted_ms"], report["polls"]))
                p.kill()

    def test_the_preview_becomes_a_child_that_fills_the_pane(self):
        self.check_child_of_the_pane(96)

    def test_at_120_and_144_dpi_it_fills_the_pane_the_same_way(self):
        self.check_child_of_the_pane(120)
        self.check_child_of_the_pane(144)

    def test_two_previews_run_side_by_side(self):
        with harness.Session(640, 480) as s:
            first, a = self.preview(s, "/p %h")
            second, b = self.preview(s, "/p:%h")
            assert_filled_child(self, a, "first")
            assert_filled_child(self, b, "second")
            self.assertNotEqual(a["pane"], b["pane"])
            self.assertEqual(len(self.others_running(s, first, second)), 2,
                             "both previews run")

    # -- the picture ----------------------------------------------------------
    def check_picture(self, dpi, size):
        still = Image.open(still_path()).convert("RGB")
        self.assertEqual(still.size, (152, 112))
        expected = still if still.size == size else still.resize(size, Image.NEAREST)
        # A pane left black or showing the still a pixel off must not pass.
        black = Image.new("RGB", size)
        shifted = ImageChops.offset(expected, 1, 1)
        self.assertGreater(mean_difference(black, expected), PICTURE_TOLERANCE)
        self.assertGreater(mean_difference(shifted, expected), PICTURE_TOLERANCE)
        with harness.Session(640, 480, dpi=dpi if dpi != 96 else None) as s:
            p, report = pane(s, "host", size=size)
            self.assertEqual(report["dpi"], str(dpi), "the prefix's resolution")
            box = rect(report["pane_rect"])
            self.assertEqual((box[2] - box[0], box[3] - box[1]), size)
            shown = []

            def matches():
                shown[:] = [s.screenshot().crop(box)]
                return mean_difference(shown[0], expected) <= PICTURE_TOLERANCE

            try:
                s.wait_until(matches, 30, "the still in the pane")
            finally:
                if shown:
                    shown[0].save(os.path.join(ARTIFACTS, "preview-%dx%d-%ddpi.png" %
                                               (size + (dpi,))))
            print("%dx%d pane at %d dpi: mean difference %.2f" %
                  (size + (dpi, mean_difference(shown[0], expected))))

    def test_the_pane_shows_the_still(self):
        self.check_picture(96, (152, 112))

    def test_at_120_and_144_dpi_the_pane_shows_the_still(self):
        self.check_picture(120, (152, 112))
        self.check_picture(144, (152, 112))

    def test_a_larger_pane_shows_the_still_scaled_to_fill_it(self):
        self.check_picture(96, (300, 200))

    # -- no preview -----------------------------------------------------------
    def test_a_preview_while_the_system_runs_ends_at_once(self):
        with harness.Session(640, 480) as s:
            for title in (names.RUN_FORM, names.DIALOG, names.RENDERER):
                holder = s.start(s.testbin("probe.exe"), "hold", title)
                s.wait_window(title)
                p, report = self.preview(s, "/p %h")
                self.assert_ended_without_window(report, "/p beside %s" % title)
                holder.kill()
                p.kill()

    def test_without_a_pane_the_process_ends_at_once(self):
        with harness.Session(640, 480) as s:
            for args in ("/p", "/p 0", "/p abc", "/p 99999999999", "/p %g"):
                p, report = self.preview(s, args)
                self.assert_ended_without_window(report, "%r" % args)
                p.kill()

    # -- the end of the preview ---------------------------------------------
    def test_destroying_the_pane_or_closing_the_preview_ends_it(self):
        with harness.Session(640, 480) as s:
            for then in ("destroy", "close"):
                p, report = self.preview(s, "/p %h", then=then)
                assert_filled_child(self, report, "before")
                self.assertNotEqual(report["window_gone_ms"], "-1", "%s: the window stayed" % then)
                gone = int(report["gone_ms"])
                self.assertNotEqual(gone, -1, "%s: the preview's process stayed" % then)
                self.assertLess(gone / 1000.0, WITHIN_A_SECOND, then)
                print("%s: window gone after %s ms, process after %d ms" %
                      (then, report["window_gone_ms"], gone))

    def test_the_end_of_the_panel_ends_the_preview(self):
        with harness.Session(640, 480) as s:
            p, report = self.preview(s, "/p %h")
            assert_filled_child(self, report, "before")
            os.kill(p.pid, signal.SIGKILL)  # the panel's process alone
            p.wait(10)
            start = time.monotonic()
            s.wait_until(lambda: not self.others_running(s), WITHIN_A_SECOND,
                         "the preview's end")
            print("panel ended: preview gone after %.0f ms" % ((time.monotonic() - start) * 1000))

    def test_ending_the_preview_from_outside_leaves_nothing_behind(self):
        with harness.Session(640, 480) as s:
            p, report = self.preview(s, "/p %h", then="terminate")
            assert_filled_child(self, report, "before")
            self.assertEqual(report["terminated"], "1")
            self.assertEqual(self.others_running(s, p), [])


if __name__ == "__main__":
    unittest.main()
