"""The settings dialog of Orvanel.scr (/c) from the keyboard alone, and as a
screen reader reads it, under Wine + Xvfb.

Keys are real key presses through xdotool. Where the focus is comes from
dialog_probe.exe ("focus": the window that has it). What a screen reader hears
comes from dialog_reader.exe, a program of its own process that reads the
dialog through Active Accessibility (AccessibleObjectFromWindow) and listens
to its focus events (SetWinEventHook). What any other program on the desktop
could do to the dialog (post it a message, hide one of its windows) is done
by dialog_probe.exe too.
"""

import os
import subprocess
import time
import unittest

from PIL import Image, ImageChops

import harness
import test_dialog as dialog
from test_banner import ADDRESS, addresses, browser_stand_in
from test_dialog import (CANCEL, FILE_BUTTON, PANEL, SAVE, TITLE, ini_path, open_dialog,
                         read_bytes, saved_ini)
from test_host import install, write_settings

ARTIFACTS = os.path.join(harness.ROOT, "build", "e2e-artifacts", "keys")
PANEL_BOX = PANEL + (6795, 2175)


def stop(d, line):
    """The dialog's stop a line of dialog_probe's "focus" names."""
    f = line.split("\t")
    if f[0] == "none":
        return None
    rect = tuple(int(v) for v in f[4].split(","))
    if f[0] == "OrvanelFocusStop":
        return "choice"
    if f[0] == "Edit":
        return "repeat"
    if f[0] == "OrvanelPicture":
        return "banner"
    buttons = {"file": d.box(*FILE_BUTTON), "save": d.box(*SAVE, in_panel=False),
               "cancel": d.box(*CANCEL, in_panel=False)}
    for name, box in buttons.items():
        if rect == box:
            return name
    return line


def music_file(s, name):
    """A file of the session that the file dialog can choose."""
    path = os.path.join(s.tmp, "My Music", name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"RIFF")
    return path


def rest_pointer(s, d):
    """The pointer on the dialog's bare top left, over no control: keys go to
    the window under the pointer on a display without a window manager."""
    s.move_to(*d.at(30, 30, in_panel=False))


def focused(d):
    return stop(d, d.probe("focus", TITLE)[1].strip())


def skin_corners(name):
    img = Image.open(os.path.join(harness.pictures_dir(), "skin_%s.bmp" % name)).convert("RGB")
    w, h = img.size
    return [list(img.crop((x, y, x + 4, y + 4)).getdata())
            for x, y in [(0, 0), (w - 4, 0), (0, h - 4), (w - 4, h - 4)]]


def button_corners(img, box):
    left, top, right, bottom = box
    return [list(img.crop((x, y, x + 4, y + 4)).getdata())
            for x, y in [(left, top), (right - 4, top), (left, bottom - 4),
                         (right - 4, bottom - 4)]]


class Reader:
    """dialog_reader.exe in the session."""

    ROLES = ("dialog", "grouping", "radio button", "combo box", "push button", "link")

    def __init__(self, session):
        self.s = session

    def run(self, *args):
        r = subprocess.run(["wine", self.s.testbin("dialog_reader.exe"), *args], env=self.s.env,
                           capture_output=True, timeout=60)
        return r.returncode, r.stdout.decode("utf-8", "replace").replace("\r\n", "\n")

    def tree(self):
        """(role, name, value, states, default action) of each object and part
        that is one of the dialog's own; a part's role starts with a blank."""
        code, out = self.run("tree", TITLE)
        if code != 0:
            raise AssertionError("dialog_reader tree: %d %r" % (code, out))
        rows = [tuple(line.split("\t")) for line in out.splitlines() if line]
        return [r for r in rows if r[0].strip() in self.ROLES]

    def do(self, name):
        code, out = self.run("do", TITLE, name)
        if code != 0:
            raise AssertionError("no default action of %r: %d %r" % (name, code, out))

    def listen(self, ms):
        """Starts listening to focus events for `ms` milliseconds; returns a
        function that waits for the end and gives [(role, name)]."""
        log = os.path.join(self.s.tmp, "focus-events.log")
        proc = self.s.start(self.s.testbin("dialog_reader.exe"), "events", TITLE, str(ms), log=log)

        def lines():
            if not os.path.exists(log):
                return []
            with open(log, encoding="utf-8", errors="replace") as f:
                return [line.rstrip("\r\n") for line in f]

        self.s.wait_until(lambda: "listening" in lines(), timeout=30, what="events listened to")

        def events():
            if proc.wait(ms / 1000.0 + 30) is None:
                raise AssertionError("dialog_reader events did not end")
            return [tuple(line.split("\t")[1:3]) for line in lines() if line.startswith("focus\t")]

        return events


class DialogKeys(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(ARTIFACTS, exist_ok=True)

    def session(self, keyboard_cues=False):
        s = harness.Session(1024, 768, keyboard_cues=keyboard_cues)
        s.__enter__()
        self.addCleanup(s.close)
        return s

    def open(self, s, **settings):
        folder = install(s.tmp)
        if settings:
            write_settings(folder, **settings)
        host, d = open_dialog(s, folder)
        rest_pointer(s, d)
        return folder, host, d

    def keys(self, s, *names):
        for name in names:
            if name.startswith("shift+"):
                s.key_with("shift", name[len("shift+"):])
            else:
                s.key(name)
            time.sleep(0.3)

    def assert_ended(self, s, host):
        self.assertEqual(host.wait(20), 0)
        self.assertFalse(s.window_exists(TITLE))
        s.wait_nothing_left()

    def test_escape_ends_a_fresh_dialog_and_writes_nothing(self):
        for settings in (dict(mode=1, repeat=3), None):
            with self.subTest(settings=settings):
                s = self.session()
                folder, host, d = self.open(s, **(settings or {}))
                before = read_bytes(ini_path(folder))
                self.assertEqual(focused(d), "choice")
                if settings:
                    # With the repeat list open, Escape only closes the list.
                    self.keys(s, "Tab")
                    s.key_with("alt", "Down")
                    time.sleep(0.5)
                    self.keys(s, "Escape")
                    self.assertTrue(host.running())
                    self.assertEqual(focused(d), "repeat")
                self.keys(s, "Escape")
                self.assert_ended(s, host)
                self.assertEqual(read_bytes(ini_path(folder)), before)

    def test_the_keyboard_alone_chooses_a_file_and_saves(self):
        s = self.session()
        song = music_file(s, "key song.mp3")
        folder, host, d = self.open(s, mode=1, repeat=4)
        # Down twice: no music, then the music file row; then Tab skips the
        # repeat box, now disabled, to "...".
        self.keys(s, "Down", "Down", "Tab")
        self.assertEqual(focused(d), "file")
        self.keys(s, "space")
        s.wait_until(lambda: ("#32770", "ﾌｧｲﾙを開く") in d.owned(), timeout=15, what="file dialog")
        time.sleep(1.0)
        s.xdotool("type", "--delay", "30", harness.windows_path(song), check=True)
        s.key("Return")
        s.wait_until(lambda: not d.owned(), timeout=15, what="file dialog closed")
        s.wait_until(d.file_line_shown, timeout=10, what="the file shown")
        # The focus came back to "...", which had it.
        s.wait_until(lambda: focused(d) == "file", timeout=10, what="the focus back on '...'")
        self.keys(s, "Tab")
        self.assertEqual(focused(d), "save")
        self.keys(s, "Return")
        self.assert_ended(s, host)
        # Byte for byte what a save by the mouse writes (test_dialog).
        self.assertEqual(read_bytes(ini_path(folder)),
                         saved_ini(2, 4, harness.windows_path(song)))

    def test_tab_visits_the_stops_in_order_and_skips_disabled_ones(self):
        orders = {
            1: ["choice", "repeat", "save", "cancel", "banner"],
            2: ["choice", "file", "save", "cancel", "banner"],  # with a file that exists
            0: ["choice", "save", "cancel", "banner"],
        }
        for mode, order in orders.items():
            with self.subTest(mode=mode):
                s = self.session()
                song = music_file(s, "song.mp3")
                folder, host, d = self.open(s, mode=mode, file=harness.windows_path(song))
                seen = [focused(d)]
                for _ in order:
                    self.keys(s, "Tab")
                    seen.append(focused(d))
                self.assertEqual(seen, order + order[:1])
                back = [focused(d)]
                for _ in order:
                    self.keys(s, "shift+Tab")
                    back.append(focused(d))
                self.assertEqual(back, (order + order[:1])[::-1])
                self.keys(s, "Escape")
                self.assert_ended(s, host)

    def test_the_arrows_look_and_do_as_clicks_on_the_rows(self):
        s = self.session()
        folder, host, d = self.open(s, mode=1, repeat=3)
        panel = d.box(*PANEL_BOX, in_panel=False)
        by_keys = {}
        for row in (0, 2, 1):  # Down from the CD row: no music, file, CD again
            self.keys(s, "Down")
            time.sleep(0.3)
            by_keys[row] = s.screenshot().crop(panel)
            self.assertEqual(d.marked_rows(), [row])
            self.assertEqual(d.combo()[0], row == 1)
            by_keys[row].save(os.path.join(ARTIFACTS, "rows_key_%d.png" % row))
        # The mouse leaves the focus on the choice: the focus rectangle stands
        # at the chosen row as it did after the keys.
        for row in (0, 2, 1):
            d.press_row(row)
            rest_pointer(s, d)
            time.sleep(0.3)
            by_mouse = s.screenshot().crop(panel)
            by_mouse.save(os.path.join(ARTIFACTS, "rows_mouse_%d.png" % row))
            self.assertIsNone(ImageChops.difference(by_keys[row], by_mouse).getbbox(), row)
        self.keys(s, "Up", "Up")  # wrapping: file, then no music
        self.assertEqual(d.marked_rows(), [0])
        self.keys(s, "Escape")
        self.assert_ended(s, host)

    def test_the_users_setting_shows_the_focus_rectangle_from_the_start(self):
        # Three times Down comes back to the audio CD row, the focus rectangle
        # on it: a fresh dialog looks the same when the user has asked to see
        # keyboard cues always, and lacks the rectangle otherwise.
        for always in (True, False):
            with self.subTest(always=always):
                s = self.session(keyboard_cues=always)
                folder, host, d = self.open(s, mode=1, repeat=3)
                panel = d.box(*PANEL_BOX, in_panel=False)
                fresh = s.screenshot().crop(panel)
                fresh.save(os.path.join(ARTIFACTS, "fresh_cues_%s.png" % always))
                self.keys(s, "Down", "Down", "Down")
                self.assertEqual(d.marked_rows(), [1])
                after = s.screenshot().crop(panel)
                changed = ImageChops.difference(fresh, after).getbbox()
                self.assertEqual(changed is None, always, changed)
                self.keys(s, "Escape")
                self.assert_ended(s, host)

    def test_space_held_on_save_shows_pressed_and_its_release_saves(self):
        s = self.session()
        folder, host, d = self.open(s, mode=1, repeat=3)
        save_box = d.box(*SAVE, in_panel=False)
        self.keys(s, "Down", "Tab")  # no music: the repeat box and "..." are skipped
        self.assertEqual(focused(d), "save")
        rest_pointer(s, d)
        self.assertEqual(button_corners(s.screenshot(), save_box), skin_corners("selected"))
        s.xdotool("keydown", "space", check=True)
        s.wait_until(lambda: button_corners(s.screenshot(), save_box) == skin_corners("pressed"),
                     timeout=10, what="the pressed skin")
        s.screenshot(os.path.join(ARTIFACTS, "save_space_held.png"))
        time.sleep(0.5)
        self.assertTrue(host.running(), "nothing saved while Space is held")
        s.xdotool("keyup", "space", check=True)
        self.assert_ended(s, host)
        self.assertEqual(read_bytes(ini_path(folder)), saved_ini(0, 3, ""))

    def test_enter_and_space_on_the_focused_banner_open_the_address(self):
        s = self.session()
        log = browser_stand_in(s, self)
        folder, host, d = self.open(s, mode=0)
        self.keys(s, "shift+Tab")  # back from the choice: the banner
        self.assertEqual(focused(d), "banner")
        s.screenshot(os.path.join(ARTIFACTS, "banner_focused.png"))
        for key, count in (("Return", 1), ("space", 2)):
            self.keys(s, key)
            s.wait_until(lambda: len(addresses(log)) == count, timeout=60,
                         what="the address at the browser stand-in")
        self.assertEqual(addresses(log), [ADDRESS, ADDRESS])
        self.assertTrue(host.running(), "the dialog stays open")
        self.keys(s, "Escape")
        self.assert_ended(s, host)

    def test_a_default_action_posted_for_a_part_the_control_lacks_does_nothing(self):
        # Any program can post the default-action message. The music choice
        # has parts 0 (itself) to 3; a button or the banner only part 0, its
        # click. 2**32 + 1 is part 1 once cut to 32 bits.
        parts = ["4", "100", "-1", "0x100000001", "0x7fffffffffffffff"]
        cases = [("OrvanelFocusStop", p) for p in ["0"] + parts] + [("*", p) for p in parts]
        s = self.session()
        folder, host, d = self.open(s, mode=0, repeat=3)
        panel = d.box(*PANEL_BOX, in_panel=False)
        before = s.screenshot().crop(panel)
        stored = read_bytes(ini_path(folder))
        self.assertEqual(d.marked_rows(), [0])
        self.assertEqual(d.combo(), (False, "3"))
        for cls, part in cases:
            with self.subTest(cls=cls, part=part):
                code, out = d.probe("post", TITLE, cls, part)
                self.assertEqual(code, 0)
                self.assertGreater(int(out.split()[0]), 0)
                time.sleep(0.3)
                self.assertTrue(host.running())
                self.assertEqual(d.marked_rows(), [0])
                self.assertEqual(d.combo(), (False, "3"))
                # The file button's look (disabled) and every mark as before.
                self.assertIsNone(ImageChops.difference(before, s.screenshot().crop(panel))
                                  .getbbox())
        # The save writes what the dialog showed from the start: the profile
        # service leaves values it already holds as they are.
        d.press_button(SAVE)
        self.assert_ended(s, host)
        self.assertEqual(read_bytes(ini_path(folder)), stored)

    def test_a_screen_reader_hears_every_control(self):
        s = self.session()
        folder, host, d = self.open(s, mode=1, repeat=3)
        reader = Reader(s)
        check, push, link = "チェック", "押す", "ジャンプ"

        def rows(chosen):
            names = {1: "音楽CD", 0: "無し", 2: "MP3、WAV"}
            return [(" radio button", names[row], "",
                     "focused focusable checked" if row == chosen else "focusable", check)
                    for row in (1, 0, 2)]

        # The states of each control's window are the system's: the dialog's
        # own window can take the focus as any window can.
        before = [("dialog", TITLE, "", "focusable", ""), ("grouping", "BGM", "", "focusable", "")]
        before += rows(1)
        before += [("combo box", "曲目をﾘﾋﾟｰﾄ", "3", "focusable", ""),
                   ("push button", "参照", "", "unavailable", push),
                   ("push button", "設定", "", "focusable", push),
                   ("push button", "ｷｬﾝｾﾙ", "", "focusable", push),
                   ("link", ADDRESS, "", "focusable linked", link)]
        self.assertEqual(reader.tree(), before)

        # A row's default action chooses it, as a press does.
        reader.do("MP3、WAV")
        s.wait_until(lambda: d.marked_rows() == [2], timeout=10, what="the file row chosen")
        after = before[:2] + rows(2) + [("combo box", "曲目をﾘﾋﾟｰﾄ", "3", "unavailable", ""),
                                        ("push button", "参照", "", "focusable", push)] + before[7:]
        self.assertEqual(reader.tree(), after)

        # The focus moves are told as Tab and the arrows move it: the row
        # after its choice, so a reader reads the row.
        events = reader.listen(7000)
        self.keys(s, "Tab", "Tab", "Tab", "Tab", "Tab", "Down", "Down")
        heard = events()
        spoken = [name for role, name in heard if role in Reader.ROLES[2:]]
        spoken = [n for i, n in enumerate(spoken) if i == 0 or spoken[i - 1] != n]
        self.assertEqual(spoken, ["参照", "設定", "ｷｬﾝｾﾙ", ADDRESS, "MP3、WAV", "音楽CD", "無し"])
        self.assertEqual(heard[-1], ("radio button", "無し"))

        # The panel hidden (from outside: the dialog hides none of its
        # controls), whatever is in it reads invisible, the rows too, and
        # keeps its other states; the rest reads as before.
        shown = before[:2] + rows(0) + [("combo box", "曲目をﾘﾋﾟｰﾄ", "3", "unavailable", ""),
                                        ("push button", "参照", "", "unavailable", push)]
        hidden = [(r[0], r[1], r[2], "invisible " + r[3], r[4]) for r in shown[1:]]
        left, top = d.box(*PANEL_BOX, in_panel=False)[:2]
        code, out = d.probe("hide", TITLE, str(left + 4), str(top + 4))
        self.assertEqual(code, 0, out)
        self.assertEqual(reader.tree(), before[:1] + hidden + before[7:])

        # A button's default action is its click: "ｷｬﾝｾﾙ" ends the dialog.
        reader.do("ｷｬﾝｾﾙ")
        self.assert_ended(s, host)


if __name__ == "__main__":
    unittest.main()
