"""`make run` (run_screensaver.py), seen from outside.

With a display, a private Xvfb stands in for the user's X display: its bare root
holds a picture that no Wine program painted, which Wine's own screen copy cannot
see. Without one, the files that the run leaves.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image, ImageDraw, ImageSequence

import harness
import names

SCRIPT = os.path.join(harness.HERE, "run_screensaver.py")
TITLE = names.RENDERER
ARTIFACTS = os.path.join(harness.ROOT, "build", "e2e-artifacts")
ROOT_COLOUR = (200, 40, 40)


def root_picture(width, height):
    """The root's colour with a few shapes on it, none of them symmetric."""
    img = Image.new("RGB", (width, height), ROOT_COLOUR)
    draw = ImageDraw.Draw(img)
    draw.rectangle((width // 10, height // 8, width // 2, height // 2), fill=(240, 230, 60))
    draw.ellipse((width // 2, height // 3, width * 9 // 10, height * 9 // 10), fill=(40, 90, 220))
    draw.rectangle((0, height - height // 12, width, height), fill=(60, 60, 70))
    draw.polygon([(width // 8, height * 3 // 4), (width // 3, height * 3 // 5),
                  (width // 3, height * 5 // 6)], fill=(90, 210, 110))
    return img


def start_script(*args, env, log):
    return subprocess.Popen([sys.executable, SCRIPT, *args], env=env, stdin=subprocess.DEVNULL,
                            stdout=log, stderr=subprocess.STDOUT, start_new_session=True)


def output(log):
    log.seek(0)
    return log.read().decode("utf-8", "replace")


def end(p):
    if p.poll() is None:
        os.killpg(p.pid, signal.SIGKILL)
        p.wait()


class RunWithDisplay(unittest.TestCase):
    def test_first_frame_shows_the_x_screen_and_a_key_leaves_nothing(self):
        def whole(screen):
            return screen

        def three_quarters_centred(screen):
            # The renderer's still view of a screen that is not 4:3.
            frame = Image.new("RGB", screen.size)
            w, h = screen.size
            frame.paste(screen.resize((w * 3 // 4, h * 3 // 4)), (w // 8, h // 8))
            return frame

        # Two 4:3 monitors side by side: each shows its own half of the X
        # screen, so the whole X screen shows as it was.
        two = [harness.Monitor(1024, 768), harness.Monitor(1024, 768, 1024, 0)]
        for name, screen, first_frame in [("1024x768", dict(width=1024, height=768), whole),
                                          ("1280x720", dict(width=1280, height=720),
                                           three_quarters_centred),
                                          ("two monitors", dict(monitors=two), whole)]:
            with self.subTest(screen=name):
                self.check_run_on_a_screen(screen, first_frame)

    def check_run_on_a_screen(self, screen, first_frame):
        with harness.Session(**screen) as s:
            width, height = s.width, s.height
            picture = root_picture(width, height)
            path = os.path.join(s.tmp, "root.png")
            picture.save(path)
            # ImageMagick sets the root's background and ends (with status 1 here).
            subprocess.run(["display", "-window", "root", path], env=s.env, timeout=60,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            s.wait_until(lambda: s.matches(picture, tolerance=1.0), timeout=30,
                         what="the picture on the X root")
            before = first_frame(s.screenshot())
            # What the check below tells apart: the bare colour, or black.
            tolerance = 6.0
            for other in (Image.new("RGB", before.size, ROOT_COLOUR),
                          Image.new("RGB", before.size)):
                self.assertGreater(harness.mean_difference(before, other), 3 * tolerance)

            env = dict(os.environ, DISPLAY=s.display, ORVANEL_WINEPREFIX=s.prefix)
            with tempfile.TemporaryFile() as log:
                self.run_and_end_with_a_key(s, before, tolerance, env, log)
            s.wait_until(lambda: not s.programs_running(), timeout=10,
                         what="every process of the run's prefix gone")
            self.assertEqual(s.find_windows(harness.DESKTOP_TITLE), [])
            self.assertEqual(s.find_windows(TITLE), [])

    def run_and_end_with_a_key(self, s, before, tolerance, env, log):
        run = start_script(env=env, log=log)
        try:
            s.wait_window(TITLE, timeout=90, visible=True)
            shown = time.monotonic()
            s.wait_until(lambda: s.matches(before, tolerance), timeout=3,
                         what="the renderer's first frame showing the X screen")
            # Until its first frame the renderer's window shows what lay under
            # it; by 2.5 s it has drawn for certain, and the tumble has not begun.
            while True:
                now = time.monotonic() - shown
                shot = s.screenshot()
                self.assertLess(harness.mean_difference(shot, before), tolerance,
                                "%.1f s after the renderer's window showed" % now)
                if now > 2.5:
                    break
                time.sleep(0.25)
            os.makedirs(ARTIFACTS, exist_ok=True)
            shot.save(os.path.join(ARTIFACTS, "run_display_first_frames_%dx%d.png" % shot.size))
            s.key("space")
            self.assertEqual(run.wait(60), 0, output(log))
        finally:
            end(run)


class RunWithoutDisplay(unittest.TestCase):
    def test_writes_a_screenshot_and_a_moving_picture(self):
        desktop = os.path.join(harness.pictures_dir(), "desktop.bmp")
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        with tempfile.TemporaryDirectory(prefix="orvanel-run-") as out:
            with tempfile.TemporaryFile() as log:
                run = start_script("--out", out, env=env, log=log)
                try:
                    self.assertEqual(run.wait(300), 0, output(log))
                finally:
                    end(run)
            with Image.open(os.path.join(out, "run.png")) as png:
                self.assertEqual(png.size, (1024, 768))
            with Image.open(os.path.join(out, "run.gif")) as gif:
                frames = [(f.convert("RGB"), f.info["duration"] / 1000.0)
                          for f in ImageSequence.Iterator(gif)]
        self.assertGreaterEqual(len(frames), 10)

        # The first 2 s: the desktop picture, still.
        still = Image.open(desktop).convert("RGB").resize(frames[0][0].size)
        at = 0.0
        for img, duration in frames:
            if at >= 2.0:
                break
            self.assertLess(harness.mean_difference(img, still), 6.0, "still at %.2f s" % at)
            at += duration
        # The last ones: turned away from it, black showing round it.
        for img, _ in frames[-2:]:
            self.assertGreater(harness.mean_difference(img, still), 8.0)
            self.assertGreater(harness.black_fraction(img), 0.03)


if __name__ == "__main__":
    unittest.main()
