"""The settings dialog of Orvanel.scr (/c) under Wine + Xvfb, with Orvanel.dll
beside it in a folder of the test's own.

Observed from outside: the window's place and title, its child windows and
their states (dialog_probe.exe), the mode boxes' glyphs and the labels' text on
screenshots, the file dialog and message boxes it owns, the bytes of
Orvanel.ini, exit codes and the processes left. Input is real mouse and
keyboard input through xdotool.
"""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

import harness
import names
from harness import windows_path
from test_host import install, write_settings

TITLE = names.DIALOG
MESSAGE_TITLE = "Orvanel"  # the program's title, the caption of its message boxes
ARTIFACTS = os.path.join(harness.ROOT, "build", "e2e-artifacts")

# The layout in twips (left, top), as the form places it.
PANEL = (180, 420)
ROW_TOP = {1: 600, 0: 900, 2: 1200}  # audio CD, no music, music file
BOX_LEFT = 300
CAPTION_LEFT = 540
FILE_BUTTON = (540, 1440, 435, 315)  # in the panel
FILE_LINE = (1020, 1440, 5355, 435)  # in the panel
SAVE = (4800, 2700, 1095, 375)
CANCEL = (5940, 2700, 1035, 375)

REFUSED = "設定を保存できませんでした。"


def ini_path(folder):
    return os.path.join(folder, names.SETTINGS_FILE)


def read_bytes(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def write_raw_settings(folder, mode_text, repeat_text, file=""):
    """Orvanel.ini holding the values as given, in any numeric form."""
    text = "[Section]\r\nBGM区分=%s\r\nBGMﾘﾋﾟｰﾄ=%s\r\nBGMﾌｧｲﾙ=%s\r\n" % (mode_text, repeat_text, file)
    with open(ini_path(folder), "wb") as f:
        f.write(text.encode("cp932"))


def saved_ini(mode, repeat, file):
    """Orvanel.ini as the profile service leaves it after the three writes
    into a file of write_settings' form (Wine keeps no blank before a number)."""
    text = "[Section]\r\nBGM区分=%s\r\nBGMﾘﾋﾟｰﾄ=%s\r\nBGMﾌｧｲﾙ=%s\r\n" % (mode, repeat, file)
    return text.encode("cp932")


class Dialog:
    """The open dialog as dialog_probe sees it, and where its controls lie on
    the screen."""

    def __init__(self, session):
        self.s = session
        code, out = self.probe("tree", TITLE)
        if code != 0:
            raise AssertionError("dialog not found")
        lines = out.splitlines()
        own = lines[0].split("\t")
        self.rect = tuple(int(v) for v in own[4].split(","))
        self.client = tuple(int(v) for v in lines[1].split("=")[1].split(","))
        self.dpi = int(lines[2].split("=")[1])
        self.tpp = 1440.0 / self.dpi
        self.children = [line.split("\t") for line in lines[3:]]

    def probe(self, *args):
        r = subprocess.run(["wine", self.s.testbin("dialog_probe.exe"), *args], env=self.s.env,
                           capture_output=True, timeout=60)
        return r.returncode, r.stdout.decode("utf-8", "replace").replace("\r\n", "\n")

    def px(self, twips):
        """Twips to pixels as the form rounds them (halves away from zero)."""
        return int(twips / self.tpp + 0.5)

    def at(self, left, top, in_panel=True):
        """Screen point of a place in twips, in the panel or on the form."""
        x, y = self.client
        if in_panel:
            x, y = x + self.px(PANEL[0]), y + self.px(PANEL[1])
        return x + self.px(left), y + self.px(top)

    def box(self, left, top, width, height, in_panel=True):
        x, y = self.at(left, top, in_panel)
        return x, y, x + self.px(left + width) - self.px(left), y + self.px(top + height) - self.px(top)

    def combo(self):
        """(enabled, text) of the repeat combo box."""
        code, out = self.probe("tree", TITLE)
        for line in out.splitlines()[3:]:
            f = line.split("\t")
            if f[0] == "ComboBox":
                return f[2] == "1", f[5] if len(f) > 5 else ""
        raise AssertionError("no combo box in the dialog")

    def edit_point(self):
        for f in self.children:
            if f[0] == "Edit":
                left, top, right, bottom = (int(v) for v in f[4].split(","))
                return (left + right) // 2, (top + bottom) // 2
        raise AssertionError("no edit field in the combo box")

    def owned(self):
        """Top-level windows the dialog owns: [(class, title)]."""
        code, out = self.probe("owned", TITLE)
        return [(f[0], f[5] if len(f) > 5 else "") for f in
                (line.split("\t") for line in out.splitlines()) if len(f) > 4 and f[3] == "1"]

    def file_dialog_shown(self):
        """Whether a dialog box (the open-file dialog) the dialog owns is there."""
        return any(c == "#32770" for c, _ in self.owned())

    # -- what the screen shows ------------------------------------------------
    def marked_rows(self, img=None):
        """The rows whose box shows the selected (blue) glyph."""
        img = img or self.s.screenshot()
        marked = []
        for row, top in ROW_TOP.items():
            x, y = self.at(BOX_LEFT, top)
            cx, cy = x + self.px(195) // 2, y + self.px(195) // 2
            r, g, b = img.getpixel((cx, cy))[:3]
            if b > 128 and b > r + 60 and b > g + 40:
                marked.append(row)
        return sorted(marked)

    def white_pixels(self, box, img=None):
        img = img or self.s.screenshot()
        left, top, right, bottom = box
        # Inside the border of a framed label.
        region = img.crop((left + 3, top + 3, right - 3, bottom - 3)).convert("L")
        return sum(1 for v in region.getdata() if v > 160)

    def file_line_shown(self, img=None):
        return self.white_pixels(self.box(*FILE_LINE), img) > 20

    # -- input ------------------------------------------------------------------
    def press(self, point, button=1):
        """A real click: the pointer moves onto the place first, as a hand does."""
        x, y = point
        self.s.move_to(x - 2, y - 1)
        self.s.move_to(x, y)
        time.sleep(0.15)
        self.s.click(button)
        time.sleep(0.3)

    def press_button(self, rect, in_panel=False):
        left, top, width, height = rect
        self.press(self.at(left + width / 2, top + height / 2, in_panel))

    def press_row(self, row, caption=False, button=1):
        left = CAPTION_LEFT + 60 if caption else BOX_LEFT + 90
        self.press(self.at(left, ROW_TOP[row] + 90), button)

    def name_file(self, path):
        """Writes the Windows form of `path` into the open-file dialog's name
        field as a whole (xdotool's typing of characters outside the keyboard
        layout can lose some under load)."""
        code, out = self.probe("name", TITLE, windows_path(path))
        if code != 0:
            raise AssertionError("file name not written: %r" % out)

    def choose_file_and_save(self, host, path, row=2):
        """Chooses `path` as a user does (the music-file row, '...', the path
        in the open-file dialog, Enter), then, with the path shown and no
        message about it, presses `row` (the music-file row unless another is
        asked for) and "設定". The caller sees the host end."""
        self.press_row(2)
        self.press_button(FILE_BUTTON, in_panel=True)
        self.s.wait_until(lambda: ("#32770", "ﾌｧｲﾙを開く") in self.owned(), timeout=15,
                          what="file dialog")
        time.sleep(1.0)
        if path.isascii():
            self.s.xdotool("type", "--delay", "30", windows_path(path), check=True)
        else:
            self.name_file(path)
        self.s.key("Return")
        self.s.wait_until(lambda: not self.owned(), timeout=15, what="file dialog closed")
        self.s.wait_until(self.file_line_shown, timeout=10, what="the file shown")
        if self.s.window_exists(MESSAGE_TITLE):
            raise AssertionError("a message box: %r" % self.s.probe("text", MESSAGE_TITLE)[1])
        os.makedirs(ARTIFACTS, exist_ok=True)
        self.s.screenshot(os.path.join(ARTIFACTS, "dialog_file_chosen.png"))
        # The dialog takes input again once the file dialog has gone; a press
        # that came too early is pressed again, as a user would.
        time.sleep(0.5)
        if row != 2:
            self.press_row(row)
        self.press_button(SAVE)
        if host.wait(5) is None:
            self.press_button(SAVE)

    def file_dialog_opens(self):
        """Presses '...': True when the open-file dialog appeared (it is then
        cancelled again), False when nothing opened."""
        self.press_button(FILE_BUTTON, in_panel=True)
        deadline = time.monotonic() + 4
        while time.monotonic() < deadline:
            if self.file_dialog_shown():
                self.s.key("Escape")
                self.s.wait_until(lambda: not self.owned(), timeout=10, what="file dialog closed")
                return True
            time.sleep(0.2)
        return False


def open_dialog(s, folder, line="/c"):
    """Orvanel.scr of `folder` started with `line`: (its process, the dialog
    once it is painted)."""
    host = s.start(os.path.join(folder, "Orvanel.scr"), line, cwd=folder)
    s.wait_window(TITLE, timeout=60, visible=True)
    d = Dialog(s)
    # Painted: the white captions of the rows are on the screen.
    caption = d.box(CAPTION_LEFT, ROW_TOP[1], 600, 195)
    s.wait_until(lambda: d.white_pixels(caption) > 10, timeout=20, what="dialog painted")
    time.sleep(0.3)
    return host, d


class DialogTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(ARTIFACTS, exist_ok=True)
        cls.root = tempfile.mkdtemp(prefix="orvanel-dialog-")
        cls.music = os.path.join(cls.root, "My Music")
        os.makedirs(cls.music)
        cls.song = os.path.join(cls.music, "old song.mp3")
        cls.new_song = os.path.join(cls.music, "new song.wav")
        for path in (cls.song, cls.new_song):
            with open(path, "wb") as f:
                f.write(b"RIFF")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def assert_closed(self, s, host):
        self.assertEqual(host.wait(20), 0)
        self.assertFalse(s.window_exists(TITLE))
        s.wait_nothing_left()

    # -- opening ----------------------------------------------------------------
    def test_opens_centred_at_one_third_and_readable(self):
        cases = [
            # line, dots per inch, outer width in pixels: 7215 twips, whole pixels
            ("/c", None, 481),
            ("/c:1234", None, 481),
            ("/c", 120, 601),
            # one and a half times the width at 96 dots per inch
            ("/c", 144, 722),
        ]
        for line, dpi, width in cases:
            with self.subTest(line=line, dpi=dpi), harness.Session(1024, 768, dpi=dpi) as s:
                folder = install(s.tmp)
                write_settings(folder, mode=1, repeat=3)
                host, d = open_dialog(s, folder, line)
                self.assertEqual(d.dpi, dpi or 96)
                img = s.screenshot(os.path.join(ARTIFACTS, "dialog_open%s_%ddpi.png" % (
                    line.replace("/", "_").replace(":", "_"), d.dpi)))
                left, top, right, bottom = d.rect
                self.assertEqual(right - left, width)
                # At least the design's 3465 twips high, and as high again as the
                # frame needs for the client area to hold the credit line below
                # the buttons.
                self.assertGreaterEqual(bottom - top, d.px(3465))
                self.assertGreaterEqual(bottom - d.client[1], d.px(3060 + 195))
                # Centred across, at one third of the free height:
                # (screen - window) \ 2 and \ 3, in twips.
                screen_w, screen_h = 1024 * d.tpp, 768 * d.tpp
                place = (int(round(screen_w - (right - left) * d.tpp)) // 2,
                         int(round(screen_h - (bottom - top) * d.tpp)) // 3)
                self.assertEqual((left, top), (d.px(place[0]), d.px(place[1])))
                # The controls with windows of their own lie at their places too.
                rects = [tuple(int(v) for v in f[4].split(",")) for f in d.children]
                for where in (PANEL + (6795, 2175), SAVE, CANCEL):
                    self.assertIn(d.box(*where, in_panel=False), rects, where)
                self.assertIn(d.box(*FILE_BUTTON), rects, FILE_BUTTON)
                info = s.window_info(TITLE)
                style = int(info["style"], 16)
                WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_THICKFRAME = 0x20000, 0x10000, 0x40000
                self.assertEqual(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0)
                # Every caption shows its text: white on black.
                for row in ROW_TOP:
                    self.assertGreater(
                        d.white_pixels(d.box(CAPTION_LEFT, ROW_TOP[row], 500, 195), img), 10)
                self.assertEqual(d.marked_rows(img), [1])
                code, items = d.probe("items", TITLE)
                self.assertEqual(items.strip(),
                                 "31\t||" + "".join("%d|" % i for i in range(1, 31)))
                s.key_with("alt", "F4")
                self.assert_closed(s, host)

    def test_initial_state_follows_the_settings(self):
        song = windows_path(self.song)
        cases = [
            # settings, marked rows, combo (enabled, text), '...' enabled, file line
            # shown, the file after '設定' (None: the same bytes, as every value
            # written equals the one stored, which the profile service leaves alone)
            ("CD, track 3", dict(mode=1, repeat=3), [1], (True, "3"), False, False, None),
            ("file that exists", dict(mode=2, file=song), [2], (False, ""), True, True, None),
            # Loading fell back to no music: saving writes that.
            ("file that is missing", dict(mode=2, file=song + ".gone"), [0], (False, ""),
             False, False, saved_ini(0, 0, "")),
            # Stored as 5.0 and 12.0, so that writing 5 and 12 back changes the file.
            ("mode 5", None, [], (False, "12"), False, False, saved_ini(5, 12, "")),
        ]
        for name, settings, marked, combo, file_button, file_line, after in cases:
            with self.subTest(name), harness.Session(1024, 768) as s:
                folder = install(s.tmp)
                if settings is None:
                    write_raw_settings(folder, "5.0", "12.0")
                else:
                    write_settings(folder, **settings)
                before = read_bytes(ini_path(folder))
                host, d = open_dialog(s, folder)
                img = s.screenshot()
                self.assertEqual(d.marked_rows(img), marked)
                self.assertEqual(d.combo(), combo)
                self.assertEqual(d.file_line_shown(img), file_line)
                self.assertEqual(d.file_dialog_opens(), file_button)
                self.assertEqual(read_bytes(ini_path(folder)), before, "nothing written yet")
                d.press_button(SAVE)
                self.assert_closed(s, host)
                self.assertEqual(read_bytes(ini_path(folder)), after or before)

    def test_a_press_on_a_rows_box_or_caption_selects_it(self):
        with harness.Session(1024, 768) as s:
            folder = install(s.tmp)
            write_settings(folder, mode=0)
            before = read_bytes(ini_path(folder))
            host, d = open_dialog(s, folder)
            for row in [1, 2, 0, 2, 1, 0]:
                for caption in (False, True):
                    for button in (1, 3):
                        with self.subTest(row=row, caption=caption, button=button):
                            # Another row first, so that each press moves the mark.
                            d.press_row((row + 1) % 3)
                            d.press_row(row, caption=caption, button=button)
                            self.assertEqual(d.marked_rows(), [row])
                            self.assertEqual(d.combo()[0], row == 1)
            self.assertFalse(d.file_dialog_opens())
            d.press_row(2, caption=True, button=3)
            self.assertTrue(d.file_dialog_opens())
            d.press_button(CANCEL)
            self.assert_closed(s, host)
            self.assertEqual(read_bytes(ini_path(folder)), before)

    # -- saving -------------------------------------------------------------------
    def test_typed_track_is_saved_after_choosing_the_file_row(self):
        with harness.Session(1024, 768) as s:
            folder = install(s.tmp)
            write_settings(folder, mode=1, repeat=0)
            host, d = open_dialog(s, folder)
            self.assertEqual(d.combo(), (True, ""))
            d.press(d.edit_point())
            s.xdotool("type", "--delay", "50", "7", check=True)
            s.wait_until(lambda: d.combo()[1] == "7", timeout=10, what="7 typed")
            d.press_row(2)
            self.assertEqual(d.combo(), (False, "7"))
            d.press_button(SAVE)
            self.assert_closed(s, host)
            self.assertEqual(read_bytes(ini_path(folder)), saved_ini(2, 7, ""))

    def test_chosen_file_is_shown_and_saved(self):
        with harness.Session(1024, 768) as s:
            folder = install(s.tmp)
            write_settings(folder, mode=0, repeat=4)
            host, d = open_dialog(s, folder)
            self.assertFalse(d.file_line_shown())
            # Another row keeps the path, and saves it too.
            d.choose_file_and_save(host, self.new_song, row=1)
            self.assert_closed(s, host)
            self.assertEqual(read_bytes(ini_path(folder)),
                             saved_ini(1, 4, windows_path(self.new_song)))

    # -- closing without saving ---------------------------------------------------
    def test_cancel_and_the_close_box_write_nothing(self):
        ways = {
            "cancel": lambda s, d: d.press_button(CANCEL),
            "close box": lambda s, d: s.key_with("alt", "F4"),
            "close by the system": lambda s, d: s.probe("close", TITLE),
        }
        for way, close in ways.items():
            for existing in (True, False):
                with self.subTest(way=way, existing=existing), harness.Session(1024, 768) as s:
                    folder = install(s.tmp)
                    if existing:
                        write_settings(folder, mode=1, repeat=3)
                    before = read_bytes(ini_path(folder))
                    host, d = open_dialog(s, folder)
                    d.press_row(2)
                    close(s, d)
                    self.assert_closed(s, host)
                    self.assertEqual(read_bytes(ini_path(folder)), before)

    def test_a_refused_write_is_told_and_the_dialog_stays_open(self):
        with harness.Session(1024, 768) as s:
            folder = install(s.tmp)
            write_settings(folder, mode=1, repeat=3)
            before = read_bytes(ini_path(folder))
            host, d = open_dialog(s, folder)
            d.press_row(0)
            # Another program holds the settings file open without sharing it.
            holder = s.start(s.testbin("dialog_probe.exe"), "hold", windows_path(ini_path(folder)))
            time.sleep(1.5)
            self.assertTrue(holder.running())
            d.press_button(SAVE)
            s.wait_window(MESSAGE_TITLE, timeout=20)
            s.screenshot(os.path.join(ARTIFACTS, "dialog_save_refused.png"))
            code, texts = s.probe("text", MESSAGE_TITLE)
            self.assertIn(REFUSED, texts)
            self.assertIn(windows_path(ini_path(folder)), texts)
            self.assertEqual(len(s.find_windows(MESSAGE_TITLE)), 1, "one message box")
            self.assertEqual(s.probe("press", MESSAGE_TITLE, "1")[0], 0)  # IDOK
            s.wait_window(MESSAGE_TITLE, timeout=10, gone=True)
            time.sleep(0.5)
            self.assertTrue(host.running())
            self.assertTrue(s.window_exists(TITLE))
            self.assertEqual(d.marked_rows(), [0], "what was chosen is still there")
            holder.kill()
            self.assertEqual(read_bytes(ini_path(folder)), before)
            d.press_button(CANCEL)
            self.assert_closed(s, host)
            self.assertEqual(read_bytes(ini_path(folder)), before)

    # -- start-up paths -----------------------------------------------------------
    def test_c_while_run_mode_runs_ends_at_once(self):
        with harness.Session(1024, 768) as s:
            folder = install(s.tmp)
            s.start_fixture_desktop()
            run = s.start(os.path.join(folder, "Orvanel.scr"), "/s", cwd=folder)
            s.wait_window(names.RENDERER, timeout=30, visible=True)
            dialog = s.start(os.path.join(folder, "Orvanel.scr"), "/c", cwd=folder)
            self.assertEqual(dialog.wait(20), 0)
            self.assertFalse(s.window_exists(TITLE))
            time.sleep(0.5)
            s.key("space")
            self.assertEqual(run.wait(10), 0)
            s.wait_nothing_left()


if __name__ == "__main__":
    unittest.main()
