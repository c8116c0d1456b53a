"""The settings dialog's banner seen from outside: on banner_probe.exe
(tests/host/settings/banner_probe.cpp), a black form at 0, 0 with the strip
where the dialog has it, animated by its 30 ms timer; and in the dialog of
Orvanel.scr /c itself.

- the strip shows the address in pale yellow (screenshot kept);
- screenshots 100 ms apart differ in the strip and nowhere else;
- a click on the strip hands the address to the system's browser: Wine's
  winebrowser runs the programs listed in HKCU\\Software\\Wine\\WineBrowser
  "Browsers", here a stand-in script that writes down its argument;
- once the timer is stopped (a click at the form's top left corner, as the
  dialog's unload does), the strip changes no more, and Wine's trace of the
  program's calls shows no frame composed after the timer's end.
"""

import os
import re
import subprocess
import time
import unittest

from PIL import ImageChops

import harness
import test_dialog as dialog
from harness import Session
from test_host import install, write_settings

TITLE = "Banner probe"


def _home_page_url():
    """The address the banner shows and opens, as host/settings/Banner.h has it."""
    header = os.path.join(harness.ROOT, "host", "settings", "Banner.h")
    with open(header, encoding="utf-8") as f:
        return re.search(r'HomePageUrl\[\] = "([^"]+)";', f.read()).group(1)


ADDRESS = _home_page_url()
STRIP = (12, 180, 12 + 309, 180 + 25)
FORM = (0, 0, 481, 231)
BROWSER_KEY = r"HKCU\Software\Wine\WineBrowser"


def letters(img, box):
    """Pixels in box that are neither black nor grey: the coloured letters."""
    n = 0
    for r, g, b in img.crop(box).getdata():
        if r > 60 and b < r - 40:
            n += 1
    return n


def differs(a, b, box):
    return ImageChops.difference(a.crop(box), b.crop(box)).getbbox() is not None


def blank_strip(img):
    """The form with the strip painted over: what must not change."""
    out = img.crop(FORM)
    out.paste((0, 0, 0), (STRIP[0], STRIP[1], STRIP[2], STRIP[3]))
    return out


# A frame's one raster operation "destination OR source" (SRCPAINT): it puts
# the lit letters into the frame, and nothing else of the program uses it.
FRAME_ROP = "00ee0086"
DEBUG_KEY = r"HKCU\Software\Wine\Debug"


def reg(session, *args):
    subprocess.run(["wine", "reg", *args], env=session.env, check=True, timeout=120,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def trace_calls(session, test, functions):
    """Has Wine write every call of `functions` ("dll.Function") to a log when
    a program is started with WINEDEBUG=+relay; undone after the test."""
    reg(session, "add", DEBUG_KEY, "/v", "RelayInclude", "/t", "REG_SZ", "/d",
        ";".join(functions), "/f")
    test.addCleanup(reg, session, "delete", DEBUG_KEY, "/v", "RelayInclude", "/f")


def calls(log):
    """The traced calls in the order they were made: "dll.Function(args)"."""
    with open(log, errors="replace") as f:
        return [line.split("Call ", 1)[1].strip() for line in f if ":Call " in line]


def frames_after(log, call):
    """Frames composed after the first call of `call` (None: never called)."""
    made = calls(log)
    first = next((i for i, c in enumerate(made) if c.startswith(call + "(")), None)
    if first is None:
        return None
    return sum(1 for c in made[first:] if c.startswith("gdi32.BitBlt(") and FRAME_ROP in c)


def addresses(log):
    """What the browser stand-in was given so far."""
    if not os.path.exists(log):
        return []
    with open(log) as f:
        return f.read().split()


def browser_stand_in(session, test):
    """Names a script of the test's own as the prefix's only browser; returns
    the file into which it writes each address it is given."""
    log = os.path.join(session.tmp, "browser.log")
    script = os.path.join(session.tmp, "browser.sh")
    with open(script, "w") as f:
        f.write('#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s"\n' % log)
    os.chmod(script, 0o755)
    reg(session, "add", BROWSER_KEY, "/v", "Browsers", "/t", "REG_SZ", "/d", script, "/f")
    test.addCleanup(reg, session, "delete", BROWSER_KEY, "/v", "Browsers", "/f")
    return log


class Banner(unittest.TestCase):

    def setUp(self):
        self.s = Session(640, 480)
        self.s.__enter__()
        self.addCleanup(self.s.close)

    def start_probe(self, **start):
        s = self.s
        self.proc = s.start(s.testbin("banner_probe.exe"), **start)
        s.wait_window(TITLE, timeout=60, visible=True)
        s.wait_until(lambda: letters(s.screenshot(), STRIP) > 100, timeout=30,
                     what="letters in the strip")

    def test_strip_shows_address_and_only_it_changes(self):
        s = self.s
        self.start_probe()
        harness.save_artifact(s.screenshot().crop(STRIP), "banner_strip.png")
        changed = 0
        for _ in range(20):
            a = s.screenshot()
            time.sleep(0.1)
            b = s.screenshot()
            self.assertFalse(differs(blank_strip(a), blank_strip(b), FORM),
                             "something outside the strip changed")
            if differs(a, b, STRIP):
                changed += 1
                if changed == 1:
                    harness.save_artifact(a.crop(STRIP), "banner_strip_a.png")
                    harness.save_artifact(b.crop(STRIP), "banner_strip_b.png")
        # The band is inside the letters for most of each 1.44 s sweep.
        self.assertGreater(changed, 5)

    def test_click_hands_address_to_browser(self):
        s = self.s
        log = browser_stand_in(s, self)
        self.start_probe()

        s.move_to(STRIP[0] + 150, STRIP[1] + 12)
        s.click()
        s.wait_until(lambda: addresses(log), timeout=60, what="the address at the browser stand-in")
        self.assertEqual(addresses(log), [ADDRESS])
        self.assertIsNone(self.proc.wait(0.1), "the probe should still run")

    def test_no_frame_after_the_timer_stops(self):
        s = self.s
        trace_calls(s, self, ["gdi32.BitBlt", "user32.KillTimer"])
        log = os.path.join(s.tmp, "relay.log")
        self.start_probe(env={"WINEDEBUG": "+relay"}, log=log)
        s.wait_until(lambda: frames_after(log, "gdi32.BitBlt") > 3, timeout=30,
                     what="frames in the trace")
        s.move_to(10, 10)
        s.click()
        s.wait_until(lambda: frames_after(log, "user32.KillTimer") is not None, timeout=30,
                     what="the timer stopped")
        first = s.screenshot()
        for _ in range(8):
            time.sleep(0.1)
            self.assertFalse(differs(first, s.screenshot(), STRIP), "a frame was drawn")
        self.assertGreater(letters(first, STRIP), 100)
        self.assertEqual(frames_after(log, "user32.KillTimer"), 0)


# -- the banner in the settings dialog (Orvanel.scr /c) -------------------------

STRIP_TWIPS = (180, 2700, 4635, 375)  # picDisplay on the dialog


class BannerInDialog(unittest.TestCase):
    """The strip of the real dialog: what it shows, that only it changes, its
    click, and that 'ｷｬﾝｾﾙ' ends the frames before the dialog goes."""

    def setUp(self):
        self.s = Session(1024, 768)
        self.s.__enter__()
        self.addCleanup(self.s.close)

    def open_dialog(self, **start):
        s = self.s
        folder = install(s.tmp)
        write_settings(folder, mode=0)
        self.host = s.start(os.path.join(folder, "Orvanel.scr"), "/c", cwd=folder, **start)
        s.wait_window(dialog.TITLE, timeout=60, visible=True)
        self.d = dialog.Dialog(s)
        self.strip = self.d.box(*STRIP_TWIPS, in_panel=False)
        s.wait_until(lambda: letters(s.screenshot(), self.strip) > 100, timeout=30,
                     what="letters in the strip")

    def outside_strip(self, img):
        """The dialog's window with the strip painted over."""
        left, top, right, bottom = self.d.rect
        out = img.crop(self.d.rect)
        out.paste((0, 0, 0), (self.strip[0] - left, self.strip[1] - top,
                              self.strip[2] - left, self.strip[3] - top))
        return out

    def test_strip_shows_the_address_and_only_it_changes(self):
        s = self.s
        self.open_dialog()
        harness.save_artifact(s.screenshot().crop(self.strip), "banner_dialog_strip.png")
        changed = 0
        for _ in range(20):
            a = s.screenshot()
            time.sleep(0.1)
            b = s.screenshot()
            self.assertFalse(differs(self.outside_strip(a), self.outside_strip(b),
                                     (0, 0) + a.crop(self.d.rect).size),
                             "something outside the strip changed")
            if differs(a, b, self.strip):
                changed += 1
                if changed == 1:
                    harness.save_artifact(a.crop(self.d.rect), "banner_dialog_a.png")
                    harness.save_artifact(b.crop(self.d.rect), "banner_dialog_b.png")
        self.assertGreater(changed, 5)

    def test_click_hands_the_address_to_the_browser(self):
        s = self.s
        log = browser_stand_in(s, self)
        self.open_dialog()
        x = (self.strip[0] + self.strip[2]) // 2
        y = (self.strip[1] + self.strip[3]) // 2
        s.move_to(x, y)
        s.click()
        s.wait_until(lambda: addresses(log), timeout=60, what="the address at the browser stand-in")
        self.assertEqual(addresses(log), [ADDRESS])
        self.assertTrue(s.window_exists(dialog.TITLE), "the dialog stays open")

    def test_no_frame_after_cancel(self):
        s = self.s
        trace_calls(s, self, ["gdi32.BitBlt", "user32.KillTimer", "user32.DrawAnimatedRects"])
        log = os.path.join(s.tmp, "relay.log")
        self.open_dialog(env={"WINEDEBUG": "+relay"}, log=log)
        s.wait_until(lambda: frames_after(log, "gdi32.BitBlt") > 3, timeout=30,
                     what="frames in the trace")
        self.d.press_button(dialog.CANCEL)
        self.assertEqual(self.host.wait(30), 0)
        made = calls(log)
        animations = [i for i, c in enumerate(made) if c.startswith("user32.DrawAnimatedRects(")]
        # The opening and the closing animation.
        self.assertEqual(len(animations), 2)
        frames = [i for i, c in enumerate(made)
                  if c.startswith("gdi32.BitBlt(") and FRAME_ROP in c]
        self.assertTrue(frames)
        # The last frame came before the closing animation, and a timer was
        # stopped between them: the frame timer, at the start of the unload.
        self.assertLess(frames[-1], animations[1])
        self.assertTrue(any(c.startswith("user32.KillTimer(")
                            for c in made[frames[-1]:animations[1]]))


if __name__ == "__main__":
    unittest.main()
