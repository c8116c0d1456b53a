"""Where the renderer cannot read the user's desktop it floats the user's
wallpaper, placed as Windows places it; seen from outside under Wine.

Staged here: a flat desktop (fixture_desktop.exe showing one colour over the
whole screen, as a blanked screen leaves it), and a run on a desktop named
"Screen-saver" (saver_desktop.exe), as Windows starts a secure screensaver,
where the screen copy under Wine still sees the stand-in desktop and only the
desktop's name tells. The wallpaper lives in the registry of a prefix of the
tests' own (wallpaper.py). Each first frame, the still picture before the
tumble, is compared with a picture composed here: the mean difference, and the
edges of the picture's cells, which a placement a few pixels off moves.
"""

import os
import random
import time
import unittest

from PIL import Image

import harness
import names
import wallpaper
from fixture import pattern
from harness import Monitor
from test_host import install
from wallpaper import BACKGROUND

TITLE = names.RENDERER
SCREEN = (1024, 768)
# Mean difference per channel that scaling filters, the JPEG codec and the
# texture's power-of-two upload leave; a placement off by a few pixels stays
# under it, which the edges catch instead.
TOLERANCE = 6.0
# Above what a normal wallpaper's run holds at its peak, a huge one may hold
# no more than this: a few pictures of the screen's size, not its 1.8 GB.
HUGE_EXTRA_MEMORY_MB = 128


def artefact(what):
    """A case's name as part of a file name."""
    return "".join(c if c.isalnum() else "_" for c in what.lower())


def first_frame_ms(timing, timeout=2.0):
    """Start to first frame, from the renderer's timing file."""
    deadline = time.monotonic() + timeout
    while True:
        if os.path.exists(timing):
            started = harness.read_timing(timing)[0].get("first_frame_ms")
            if started is not None:
                return started
        if time.monotonic() > deadline:
            return None
        time.sleep(0.05)


def peak_memory_mb(s):
    """The renderer's peak resident memory so far (VmHWM), in MB."""
    peak = 0
    for pid in s.programs_running(names.RENDERER_FILE):
        try:
            with open("/proc/%d/status" % pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        peak = max(peak, int(line.split()[1]) // 1024)
        except OSError:
            pass
    return peak


class WallpaperTest(unittest.TestCase):
    def first_frame(self, s, expected, what):
        """Waits until the screen shows one of `expected` (a list of lists of
        monitor pictures); checks its edges; returns the screenshot."""
        shot = []

        def shown():
            shot[:] = [s.screenshot()]
            return any(all(harness.mean_difference(shot[0].crop(m.box), e) <= TOLERANCE
                           for m, e in zip(s.monitors, pictures)) for pictures in expected)

        try:
            s.wait_until(shown, timeout=3, what="%s: the first frame" % what, interval=0.1)
        except AssertionError:
            harness.save_artifact(shot[0], "wallpaper_%s_wrong.png" % artefact(what))
            raise
        for pictures in expected:
            crops = [shot[0].crop(m.box) for m in s.monitors]
            if all(harness.mean_difference(c, e) <= TOLERANCE for c, e in zip(crops, pictures)):
                for c, e in zip(crops, pictures):
                    self.assertIsNone(wallpaper.edges_misplaced(c, e), what)
        harness.save_artifact(shot[0], "wallpaper_%s.png" % artefact(what))
        return shot[0]

    def run_renderer(self, s, expected, what):
        """Orvanel.dll over the staged desktop until its first frame shows one
        of `expected`, then a key. Returns (start to first frame in ms, peak
        memory in MB)."""
        timing = os.path.join(s.tmp, "timing-%s.txt" % artefact(what))
        proc = s.start(s.dist(names.RENDERER_FILE),
                       env={"ORVANEL_RENDERER_TIMING": harness.windows_path(timing)})
        try:
            s.wait_window(TITLE, timeout=30, visible=True)
            self.first_frame(s, expected, what)
            memory = peak_memory_mb(s)
            started = first_frame_ms(timing)
            s.key("space")
            self.assertEqual(proc.wait(2.0), 0, "%s: a key ends the renderer" % what)
            s.wait_window(TITLE, timeout=2, gone=True)
            return started, memory
        finally:
            # The next case starts on a desktop without it.
            proc.kill()

    def test_flat_desktop_floats_the_wallpaper_as_placed_or_the_background_colour(self):
        with harness.Session(*SCREEN, own_prefix=wallpaper.PREFIX) as s:
            big = wallpaper.grid(1600, 900, 8, 4)
            big_file = wallpaper.save_jpeg(big, os.path.join(s.tmp, "wide grid.jpg"))
            tile = wallpaper.grid(300, 250, 3, 2)
            tile_file = wallpaper.save_jpeg(tile, os.path.join(s.tmp, "tile.jpg"))
            small = wallpaper.grid(600, 400, 4, 2)
            small_file = os.path.join(s.tmp, "small.png")
            small.save(small_file)
            corrupt = os.path.join(s.tmp, "corrupt.jpg")
            with open(corrupt, "wb") as f:
                f.write(b"\xff\xd8\xff\xe0" + random.Random(29).randbytes(20000))
            huge = wallpaper.huge_png()
            # Its header and first rows only: the header promises 30000 x 20000.
            lying = os.path.join(s.tmp, "lying.png")
            with open(huge, "rb") as f, open(lying, "wb") as out:
                out.write(f.read(65536))
            # A name that the ANSI code page cannot spell.
            foreign = os.path.join(s.tmp, "壁紙 ✿ grid.jpg")
            wallpaper.save_jpeg(big, foreign)
            kept = wallpaper.grid(1280, 800, 5, 4)
            background = [Image.new("RGB", SCREEN, BACKGROUND)]

            def placed(picture, style):
                return [wallpaper.place(picture, SCREEN, style)]

            # The wallpaper's file and style, Windows' own copy of it (or none),
            # and what the first frame may show.
            cases = [
                ("fill", big_file, "fill", None, [placed(big, "fill")]),
                ("fit", big_file, "fit", None, [placed(big, "fit")]),
                ("stretch", big_file, "stretch", None, [placed(big, "stretch")]),
                ("tile", tile_file, "tile", None, [placed(tile, "tile")]),
                ("center", small_file, "center", None, [placed(small, "center")]),
                ("no wallpaper", "", "fill", None, [background]),
                ("missing", os.path.join(s.tmp, "gone.jpg"), "fill", None, [background]),
                ("missing, Windows' copy kept", os.path.join(s.tmp, "gone.jpg"), "fill", kept,
                 [placed(kept, "fill")]),
                ("corrupt", corrupt, "fill", None, [background]),
                ("a header that lies about the size", lying, "fill", None, [background]),
                ("a name outside the ANSI code page", foreign, "fill", None,
                 [placed(big, "fill"), background]),
                # Decoded scaled where the codec can, else the background colour.
                ("huge", huge, "fill", None, [placed(wallpaper.huge_small(), "fill"), background]),
            ]
            s.start_desktop_picture(wallpaper.flat_bmp(s.tmp))
            figures = {}
            for name, path, style, transcoded, expected in cases:
                with self.subTest(name):
                    wallpaper.set_wallpaper(s, path, style)
                    wallpaper.set_transcoded(s, transcoded)
                    figures[name] = self.run_renderer(s, expected, name)
            print("start to first frame (ms), peak memory (MB): %s" % figures)

            # A huge picture costs neither the start nor memory: the first frame
            # comes within a second of a normal wallpaper's, and the renderer
            # never holds the picture whole.
            self.assertIn("fill", figures)
            self.assertIn("huge", figures)
            (fill_ms, fill_mb), (huge_ms, huge_mb) = figures["fill"], figures["huge"]
            self.assertIsNotNone(huge_ms, "the huge wallpaper's run has a first frame")
            self.assertLess(huge_ms, fill_ms + 1000.0)
            self.assertLess(huge_mb, fill_mb + HUGE_EXTRA_MEMORY_MB)

    def test_span_puts_one_picture_over_both_monitors_where_the_copy_is_flat(self):
        # Of different sizes, the other left of the primary (negative Windows
        # coordinates), so that the box around them is not either monitor's.
        monitors = [Monitor(1024, 768, 800, 0), Monitor(800, 600, 0, 0)]
        with harness.Session(monitors=monitors, own_prefix=wallpaper.PREFIX) as s:
            big = wallpaper.grid(1600, 900, 8, 4)
            wallpaper.set_wallpaper(s, wallpaper.save_jpeg(big, os.path.join(s.tmp, "grid.jpg")),
                                    "span")
            wallpaper.set_transcoded(s, None)
            spanned = wallpaper.on_monitors(big, monitors, "span")
            # Only the primary left flat: the other keeps its own copy.
            other = pattern(800, 600, 1)
            half = Image.new("RGB", (s.width, s.height), wallpaper.FLAT)
            half.paste(other, (0, 0))
            half_file = os.path.join(s.tmp, "half flat.bmp")
            half.save(half_file)
            cases = [
                ("both flat", wallpaper.flat_bmp(s.tmp), spanned),
                ("the primary flat", half_file, [spanned[0], other]),
            ]
            for name, desktop, expected in cases:
                with self.subTest(name):
                    shown = s.start_desktop_picture(desktop)
                    self.run_renderer(s, [expected], "span, " + name)
                    shown.kill()

    def test_on_the_screen_saver_desktop_the_wallpaper_floats_and_a_key_ends_it(self):
        with harness.Session(*SCREEN, own_prefix=wallpaper.PREFIX) as s:
            big = wallpaper.grid(1600, 900, 8, 4)
            wallpaper.set_wallpaper(s, wallpaper.save_jpeg(big, os.path.join(s.tmp, "grid.jpg")),
                                    "fill")
            wallpaper.set_transcoded(s, None)
            folder = install(s.tmp)
            host = os.path.join(folder, "Orvanel.scr")
            desktop = pattern(*SCREEN)
            s.start_fixture_desktop()
            # The same settings and desktop: on "Default" the copy of the user's
            # desktop, on "Screen-saver" the wallpaper.
            cases = [
                ("Default", lambda: s.start(host, "/s", cwd=folder), desktop),
                ("Screen-saver",
                 lambda: s.start(s.testbin("saver_desktop.exe"), harness.windows_path(host), "/s",
                                 cwd=folder),
                 wallpaper.place(big, SCREEN, "fill")),
            ]
            for name, start, expected in cases:
                with self.subTest(name):
                    run = start()
                    try:
                        s.wait_window(TITLE, timeout=30, visible=True)
                        self.first_frame(s, [[expected]], "desktop " + name)
                        s.key("space")
                        self.assertEqual(run.wait(2.0), 0, "a key ends the run")
                    finally:
                        if run.running():
                            s.key("space")
                            run.wait(2.0)
                    s.wait_nothing_left()
                    self.assertEqual(s.find_windows(TITLE), [])
                    # The user's desktop is back as it was.
                    s.wait_until(lambda: s.matches(desktop), timeout=2,
                                 what="the stand-in desktop shown again")


if __name__ == "__main__":
    unittest.main()
