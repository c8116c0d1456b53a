"""Orvanel.scr and Orvanel.dll in a folder whose name the ANSI code page (1252,
Wine's default here) cannot hold, and music files in such folders.

The program's folder is used as the system gives it (wide) for the renderer's
check and start, and through its short (8.3) form for the settings file. A
music file chosen in such a folder is stored as its short form, which the
players and the next start's file test take as well. Paths the code page holds
are stored as they are.
"""

import os
import shutil
import sys
import tempfile
import time
import unittest

import harness
import names

sys.path.insert(0, os.path.join(harness.ROOT, "tests", "host", "settings"))
import test_dialog  # noqa: E402  (the dialog's own test knows where its controls lie)
from harness import windows_path
from sound import SoundServer, write_mp3, write_tone
from test_host import TITLE, end_on_a_key_in_silence, heard_lately, start_host
from test_preview import assert_filled_child, pane

FOLDER = "Orvanel テスト"          # Japanese and a blank
MUSIC_FOLDER = "音楽 フォルダ"
KEYS = ["BGM区分", "BGMﾘﾋﾟｰﾄ", "BGMﾌｧｲﾙ"]


def install(root, name=FOLDER):
    folder = os.path.join(root, name)
    os.makedirs(folder)
    for program in ("Orvanel.scr", names.RENDERER_FILE):
        shutil.copy(harness.Session.dist(program), folder)
    return folder


def ini_values(folder):
    """The settings file's key=value lines as {key: value}, keys decoded from
    code page 932; its bytes as well."""
    with open(os.path.join(folder, names.SETTINGS_FILE), "rb") as f:
        data = f.read()
    values = {}
    for line in data.decode("cp932").splitlines():
        if "=" in line:
            key, value = line.split("=", 1)
            values[key.strip()] = value.strip()
    return values, data


class PathsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="orvanel-paths-")
        music = os.path.join(cls.root, MUSIC_FOLDER)
        plain = os.path.join(cls.root, "My Music")
        os.makedirs(music)
        os.makedirs(plain)
        cls.wav = os.path.join(music, "曲 tone.wav")
        write_tone(cls.wav, [(660, 1.0)])
        cls.plain_wav = os.path.join(plain, "loop tone.wav")
        shutil.copy(cls.wav, cls.plain_wav)
        cls.mp3 = os.path.join(music, "二つの音.mp3")
        write_mp3(cls.mp3, [(440, 1.0), (880, 1.0)])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def choose_music(self, s, folder, path):
        """Chooses `path` in the settings dialog of the copy in `folder` and
        saves; the stored text."""
        host, d = test_dialog.open_dialog(s, folder)
        d.choose_file_and_save(host, path)
        self.assertEqual(host.wait(30), 0)
        return ini_values(folder)[0][KEYS[2]]

    def test_the_screensaver_runs_from_the_folder(self):
        with harness.Session() as s:
            folder = install(s.tmp)
            host = start_host(s, folder, "/s")
            s.wait_window(TITLE, timeout=30, visible=True)
            self.assertTrue(host.running())
            self.assertFalse(s.window_exists("Orvanel"), "no message box")
            time.sleep(0.5)
            s.key("space")
            self.assertEqual(host.wait(5), 0)
            s.wait_nothing_left()

    def test_the_preview_fills_its_pane_from_the_folder(self):
        with harness.Session(640, 480) as s:
            folder = install(s.tmp)
            scr = windows_path(os.path.join(folder, "Orvanel.scr"))
            p, report = pane(s, "start", scr, "/p %h")
            assert_filled_child(self, report, "/p from %s" % FOLDER)

    def test_the_renderer_check_finds_the_renderer_beside_the_host(self):
        # Past the check, /a ends at once; /c goes on to the settings dialog
        # where there is one. A renderer missing would show its message and wait.
        for line in ["/c", "/a"]:
            with self.subTest(line=line), harness.Session() as s:
                folder = install(s.tmp)
                host = start_host(s, folder, line)
                code = host.wait(8)
                self.assertFalse(s.window_exists("Orvanel"), "no message box")
                self.assertFalse(s.window_exists(TITLE))
                if line == "/a":
                    self.assertEqual(code, 0)

    def test_music_chosen_in_such_folders_is_stored_and_heard_at_the_next_start(self):
        cases = [
            # name, chosen file, stored as its short form
            ("WAV in a Japanese folder", self.wav, True),
            ("MP3 in a Japanese folder", self.mp3, True),
            ("WAV in a folder the code page holds", self.plain_wav, False),
        ]
        with SoundServer() as pulse:
            for name, path, short in cases:
                with self.subTest(name), harness.Session(env=pulse.env) as s, \
                        pulse.record() as rec:
                    folder = install(s.tmp)
                    stored = self.choose_music(s, folder, path)
                    if short:
                        self.assertNotEqual(stored, windows_path(path))
                        self.assertTrue(stored.isascii() and "?" not in stored, stored)
                        self.assertEqual(os.path.splitext(stored)[1].upper(),
                                         os.path.splitext(path)[1].upper())
                    else:
                        self.assertEqual(stored, windows_path(path))

                    # The settings file in the folder, with the usual keys and
                    # values; the same bytes as one written from a plain folder.
                    values, data = ini_values(folder)
                    self.assertEqual(values, {KEYS[0]: "2", KEYS[1]: "0", KEYS[2]: stored})
                    plain = install(s.tmp, "plain saver")
                    self.assertEqual(self.choose_music(s, plain, path), stored)
                    self.assertEqual(ini_values(plain)[1], data)

                    host = start_host(s, folder, "/s")
                    s.wait_window(TITLE, timeout=30, visible=True)
                    # The MP3 decoder takes a few seconds to start under Wine.
                    s.wait_until(lambda: heard_lately(rec), timeout=15,
                                 what="the music heard", interval=0.1)
                    self.assertTrue(host.running())
                    end_on_a_key_in_silence(self, s, host, rec, timeout=5)


if __name__ == "__main__":
    unittest.main()
