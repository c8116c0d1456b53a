"""The shipped form under Wine: the release archive, the installer and its
uninstaller run silently as a Windows user's machine would run them, in a
prefix of the test's own (a copy of the prepared one), and the programs'
DPI awareness while they run.
"""

import os
import shutil
import sys
import subprocess
import tempfile
import time
import unittest
import zipfile

import harness

sys.path.insert(0, os.path.join(harness.ROOT, "tests", "host", "settings"))
import test_dialog  # noqa: E402  (the dialog's own test knows where its controls lie)
from names import RENDERER, RENDERER_FILE, RUN_FORM, SETTINGS_FILE

VERSION = "1.0.0"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvanel"
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"


def release_file(name):
    return os.path.join(harness.dist_dir(), "..", "release", name)


def reg_value(env, key, name):
    """A registry value's data, or None when the value (or key) is missing."""
    r = subprocess.run(["wine", "reg", "query", key, "/v", name], env=env,
                       capture_output=True, timeout=120)
    if r.returncode != 0:
        return None
    for line in r.stdout.decode("utf-8", "replace").splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) >= 2 and parts[0].lower() == name.lower() and parts[1].startswith("REG_"):
            return parts[2] if len(parts) == 3 else ""
    return None


def reg_key_exists(env, key):
    return subprocess.run(["wine", "reg", "query", key], env=env, capture_output=True,
                          timeout=120).returncode == 0


class ArchiveTest(unittest.TestCase):
    def test_the_archive_holds_the_two_programs_and_the_text_for_windows_users(self):
        with zipfile.ZipFile(release_file("Orvanel-%s-win64.zip" % VERSION)) as z:
            self.assertEqual(sorted(z.namelist()),
                             sorted([RENDERER_FILE, "Orvanel.scr", "README-Windows.txt"]))
            with open(harness.Session.dist("Orvanel.scr"), "rb") as f:
                self.assertEqual(z.read("Orvanel.scr"), f.read())
            with open(harness.Session.dist(RENDERER_FILE), "rb") as f:
                self.assertEqual(z.read(RENDERER_FILE), f.read())
            text = z.read("README-Windows.txt").decode("utf-8-sig")
            self.assertIn(SETTINGS_FILE, text)
            self.assertIn("\r\n", text)


class InstallerTest(unittest.TestCase):
    """One install and uninstall, step by step, in a prefix of its own."""

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="orvanel-install-")
        cls.prefix = os.path.join(cls.root, "prefix")
        shutil.copytree(harness.ensure_prefix(), cls.prefix, symlinks=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def system32(self, name=""):
        return os.path.join(self.prefix, "drive_c", "windows", "system32", name)

    def test_install_run_and_uninstall(self):
        with harness.Session(1024, 768, prefix=self.prefix) as s:
            # Someone else's screensaver was chosen before.
            subprocess.run(["wine", "reg", "add", DESKTOP_KEY, "/v", "SCRNSAVE.EXE", "/d",
                            r"C:\windows\system32\other.scr", "/f"], env=s.env,
                           capture_output=True, timeout=120, check=True)
            subprocess.run(["wine", "reg", "delete", DESKTOP_KEY, "/v", "ScreenSaveActive", "/f"],
                           env=s.env, capture_output=True, timeout=120)

            setup = release_file("Orvanel-%s-setup.exe" % VERSION)
            self.assertEqual(s.run(setup, "/S", timeout=180), 0)
            s.wineserver_kill()

            for name in ("Orvanel.scr", RENDERER_FILE):
                with open(self.system32(name), "rb") as got, \
                        open(harness.Session.dist(name), "rb") as built:
                    self.assertEqual(got.read(), built.read(), name)
            self.assertTrue(os.path.isfile(self.system32(SETTINGS_FILE)))
            self.assertEqual(reg_value(s.env, DESKTOP_KEY, "SCRNSAVE.EXE").lower(),
                             r"c:\windows\system32\orvanel.scr")
            self.assertEqual(reg_value(s.env, DESKTOP_KEY, "ScreenSaveActive"), "1")
            entry = {name: reg_value(s.env, UNINSTALL_KEY, name)
                     for name in ("DisplayName", "DisplayVersion", "Publisher", "DisplayIcon",
                                  "UninstallString", "EstimatedSize")}
            self.assertEqual(entry["DisplayName"], "Orvanel")
            self.assertEqual(entry["DisplayVersion"], VERSION)
            self.assertTrue(entry["Publisher"])
            self.assertEqual(entry["DisplayIcon"].lower(), r"c:\windows\system32\orvanel.scr,0")
            self.assertGreater(int(entry["EstimatedSize"], 16), 0)
            uninstaller = entry["UninstallString"].strip('"')

            # The installed copy is the screensaver: /s runs it and a key ends it.
            host = s.start(self.system32("Orvanel.scr"), "/s", cwd=self.system32())
            s.wait_window(RENDERER, timeout=60, visible=True)
            self.assertEqual(s.window_info(RENDERER)["dpi_awareness"], "2")
            self.assertEqual(s.window_info(RUN_FORM)["dpi_awareness"], "2")
            time.sleep(2)
            s.key("space")
            self.assertEqual(host.wait(30), 0)

            # Its settings dialog saves beside it, in the system folder.
            host, d = test_dialog.open_dialog(s, self.system32())
            d.press_button(test_dialog.SAVE)
            self.assertEqual(host.wait(30), 0)
            with open(self.system32(SETTINGS_FILE), "rb") as f:
                self.assertEqual(f.read(), test_dialog.saved_ini(0, 0, ""))

            unix_uninstaller = os.path.join(
                self.prefix, "drive_c", *uninstaller[3:].replace("\\", "/").split("/"))
            self.assertTrue(os.path.isfile(unix_uninstaller), uninstaller)
            # The uninstaller copies itself away and goes on from there: wait for its work.
            s.run(unix_uninstaller, "/S", timeout=180)
            s.wait_until(lambda: not reg_key_exists(s.env, UNINSTALL_KEY), timeout=120,
                         what="the uninstall entry removed")
            subprocess.run(["wineserver", "-w"], env=s.env, timeout=120)

            for name in ("Orvanel.scr", RENDERER_FILE, SETTINGS_FILE):
                self.assertFalse(os.path.exists(self.system32(name)), name)
            self.assertFalse(os.path.exists(unix_uninstaller))
            self.assertFalse(os.path.exists(os.path.dirname(unix_uninstaller)))
            self.assertEqual(reg_value(s.env, DESKTOP_KEY, "SCRNSAVE.EXE"),
                             r"C:\windows\system32\other.scr")
            self.assertIsNone(reg_value(s.env, DESKTOP_KEY, "ScreenSaveActive"))
            self.assertEqual(s.programs_running("orvanel", "uninstall", "au_.exe"), [])


if __name__ == "__main__":
    unittest.main()
