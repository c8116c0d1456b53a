"""End-to-end harness: a private X display and Wine prefix, the programs under
test started the way Windows starts them, and everything observed from outside.

Every test builds a `Session`; the session owns its Xvfb, the wineserver of its
prefix and every process it started, and ends all of them on exit, even when the
test failed. Nothing outside the session is touched: the display number is one
that Xvfb found free, the prefix is the test run's own (prepared once per run and
reused), and `wineserver -k` only reaches that prefix.

Environment:
  ORVANEL_DIST       folder holding Orvanel.scr and Orvanel.dll (built programs)
  ORVANEL_TESTBIN    folder holding the Windows helper programs of the tests
  ORVANEL_WINEPREFIX prefix to use (default: build/wineprefix beside this tree)
  ORVANEL_PICTURES   folder holding the generated pictures (desktop.bmp)
"""

import contextlib
import fcntl
import os
import shutil
import signal
import subprocess
import tempfile
import time

from PIL import Image, ImageChops, ImageGrab, ImageStat

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
# The two programs, as their processes' command lines name them.
PROGRAMS = ("orvanel.scr", "orvanel.dll")


def dist_dir():
    return os.environ.get("ORVANEL_DIST", os.path.join(ROOT, "build", "windows", "dist"))


def testbin_dir():
    return os.environ.get("ORVANEL_TESTBIN",
                          os.path.join(ROOT, "build", "windows", "tests", "e2e"))


def emulated_display_library():
    """emulated_display.c built as a plain native library (no sanitizers, which
    a program under Wine cannot have preloaded), once and again when changed."""
    source = os.path.join(HERE, "emulated_display.c")
    out = os.path.join(ROOT, "build", "e2e-native", "libemulated_display.so")
    if not os.path.exists(out) or os.path.getmtime(out) < os.path.getmtime(source):
        os.makedirs(os.path.dirname(out), exist_ok=True)
        made = "%s.%d" % (out, os.getpid())
        subprocess.run(["clang", "-O2", "-Wall", "-Wextra", "-Werror", "-shared", "-fPIC",
                        "-o", made, source, "-ldl", "-lpthread"], check=True)
        os.replace(made, out)
    return out


def emulated_display(counts, wait="none", hz=60, queue=2):
    """The environment that gives a Windows program a display that waits:
    "none" (as Xvfb), "retrace" (a swap returns at the next retrace) or
    "queue" (a flip queue `queue` frames deep), at `hz`; the pictures put on
    the screen are counted in the file `counts` (see read_display_counts)."""
    return {"LD_PRELOAD": emulated_display_library(), "ORVANEL_DISPLAY_WAIT": wait,
            "ORVANEL_DISPLAY_HZ": str(hz), "ORVANEL_DISPLAY_QUEUE": str(queue),
            "ORVANEL_DISPLAY_COUNTS": counts}


def read_display_counts(counts):
    """(pictures put, pictures unlike the one before) so far; (0, 0) before the first."""
    try:
        with open(counts) as f:
            parts = f.read().split()
        return int(parts[1]), int(parts[3])
    except (OSError, IndexError, ValueError):
        return 0, 0


def pictures_dir():
    return os.environ.get("ORVANEL_PICTURES",
                          os.path.join(ROOT, "build", "windows", "pictures"))


def prefix_dir():
    return os.environ.get("ORVANEL_WINEPREFIX", os.path.join(ROOT, "build", "wineprefix"))


def windows_path(path):
    """The path as a Windows program under Wine sees it (drive Z: is the root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wine_env(prefix, display):
    env = dict(os.environ)
    env.update({
        "WINEPREFIX": prefix,
        "WINEARCH": "win64",
        "WINEDEBUG": env.get("WINEDEBUG", "-all"),
        # No Mono or Gecko installer dialogs: the prefix has no use for them.
        "WINEDLLOVERRIDES": "mscoree,mshtml=",
        "DISPLAY": display,
    })
    return env


# The title of fixture_desktop.exe's window.
DESKTOP_TITLE = "Orvanel fixture desktop"

# Bumped when the prefix's preparation changes, so older prefixes are remade.
PREFIX_VERSION = "3"

# Windows links its UI fonts to fonts with Japanese glyphs on every locale;
# Wine does so only under a Japanese one, so the prefix is given the links.
FONT_LINKS = ["Tahoma", "MS Shell Dlg", "MS Shell Dlg 2", "Microsoft Sans Serif", "MS UI Gothic"]


def _set_keyboard_cues(env, on):
    """The user's "underline keyboard shortcuts and access keys" (Windows'
    SPI_GETKEYBOARDCUES): Wine keeps it as bit 0x20 of the first byte of
    UserPreferencesMask, and a new Wine prefix has it on, where Windows has it
    off."""
    key = r"HKCU\Control Panel\Desktop"
    out = subprocess.run(["wine", "reg", "query", key, "/v", "UserPreferencesMask"], env=env,
                         check=True, timeout=120, capture_output=True).stdout.decode()
    mask = bytearray.fromhex(out.split("REG_BINARY")[1].split()[0])
    mask[0] = (mask[0] | 0x20) if on else (mask[0] & ~0x20)
    subprocess.run(["wine", "reg", "add", key, "/v", "UserPreferencesMask", "/t", "REG_BINARY",
                    "/d", mask.hex(), "/f"], env=env, check=True, timeout=120,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def ensure_prefix(prefix=None, dpi=None, keyboard_cues=False, own=None):
    """Create the Wine prefix once; later calls (and parallel ones) reuse it.
    Its user has Windows' default of keyboard cues hidden until a key is used.

    With `dpi`, the prefix is one of its own beside the shared one, whose screen
    reports that many logical dots per inch (Wine's LogPixels); with
    `keyboard_cues`, one whose user has asked to see keyboard cues always. With
    `own`, a name, one of its own beside the shared one for tests that change its
    settings where no other test may see them."""
    prefix = prefix or prefix_dir()
    base = None
    if dpi or keyboard_cues or own:
        # Made from a copy of the shared one, which is much faster than a boot.
        base = ensure_prefix(prefix)
        prefix = prefix.rstrip("/") + ("-dpi%d" % dpi if dpi else "")
        prefix += "-cues" if keyboard_cues else ""
        prefix += "-" + own if own else ""
    os.makedirs(os.path.dirname(prefix), exist_ok=True)
    marker = os.path.join(prefix, ".orvanel-ready")
    with open(prefix.rstrip("/") + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        ready = False
        if os.path.exists(marker):
            with open(marker) as f:
                ready = f.read().strip() == PREFIX_VERSION
        if not ready:
            shutil.rmtree(prefix, ignore_errors=True)
            if base:
                shutil.copytree(base, prefix, symlinks=True,
                                ignore=shutil.ignore_patterns(".orvanel-ready"))
            with Xvfb(640, 480) as x:
                env = wine_env(prefix, x.display)
                quiet = dict(stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                if not base:
                    subprocess.run(["wineboot", "-i"], env=env, check=True, timeout=300, **quiet)
                    key = r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink"
                    for face in FONT_LINKS:
                        subprocess.run(["wine", "reg", "add", key, "/v", face, "/t",
                                        "REG_MULTI_SZ", "/d", "ipag.ttf,IPAGothic", "/f"], env=env,
                                       check=True, timeout=120, **quiet)
                    _set_keyboard_cues(env, False)
                elif dpi:
                    subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v",
                                    "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f"],
                                   env=env, check=True, timeout=120, **quiet)
                if keyboard_cues:
                    _set_keyboard_cues(env, True)
                subprocess.run(["wineserver", "-w"], env=env, timeout=120)
            with open(marker, "w") as f:
                f.write(PREFIX_VERSION + "\n")
    return prefix


def _start_x_server(command, what):
    """Starts an X server that writes its display number to -displayfd; returns
    (its Popen, ":N")."""
    r, w = os.pipe()
    proc = subprocess.Popen(command + ["-displayfd", str(w)], pass_fds=(w,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    os.close(w)
    number = b""
    deadline = time.monotonic() + 30
    with os.fdopen(r, "rb") as pipe:
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = pipe.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        _stop(proc)
        raise RuntimeError("%s did not start" % what)
    return proc, ":" + number.decode().strip()


def _stop(proc):
    if proc and proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class Xvfb:
    """A private X server on a display number it chose itself."""

    def __init__(self, width=1024, height=768, depth=24):
        self.geometry = "%dx%dx%d" % (width, height, depth)
        self.proc = None
        self.display = None

    def __enter__(self):
        self.proc, self.display = _start_x_server(
            ["Xvfb", "-screen", "0", self.geometry, "-nolisten", "tcp", "+extension", "GLX",
             "-noreset"], "Xvfb")
        return self

    def __exit__(self, *exc):
        _stop(self.proc)


class Monitor:
    """A monitor of a staged X screen: its size and its place on the X screen.
    Windows puts the primary at (0, 0), so a monitor left of or above it has
    negative Windows coordinates."""

    def __init__(self, width, height, x=0, y=0):
        self.width, self.height, self.x, self.y = width, height, x, y

    @property
    def box(self):
        """(left, top, right, bottom) on the X screen."""
        return (self.x, self.y, self.x + self.width, self.y + self.height)


def screen_size(monitors):
    """The X screen that holds every monitor: (width, height)."""
    return (max(m.x + m.width for m in monitors), max(m.y + m.height for m in monitors))


XORG = "/usr/lib/xorg/Xorg"


class XorgDummy:
    """A private Xorg with the dummy video driver: one RandR output a monitor,
    placed as given, the first the primary. The only X server here on which
    Wine sees several monitors (Xvfb gives it one). Xorg runs as root; it ends
    by its process id like Xvfb."""

    def __init__(self, monitors):
        self.monitors = monitors
        self.proc = None
        self.display = None
        self.dir = None

    def config(self):
        width, height = screen_size(self.monitors)
        outputs = "".join('  Option "Monitor-DUMMY%d" "mon%d"\n' % (i, i)
                          for i in range(len(self.monitors)))
        sections = []
        for i, m in enumerate(self.monitors):
            # Timings the dummy output accepts: blanking of a usual size, 60 Hz.
            htotal, vtotal = m.width + 160, m.height + 30
            clock = htotal * vtotal * 60 / 1e6
            mode = "%dx%d" % (m.width, m.height)
            sections.append(
                'Section "Monitor"\n'
                '  Identifier "mon%d"\n'
                '  Modeline "%s" %.2f %d %d %d %d %d %d %d %d -hsync +vsync\n'
                '  Option "PreferredMode" "%s"\n'
                '  Option "Position" "%d %d"\n'
                '  Option "%s" "true"\n'
                'EndSection\n'
                % (i, mode, clock, m.width, m.width + 48, m.width + 80, htotal,
                   m.height, m.height + 3, m.height + 8, vtotal, mode, m.x, m.y,
                   "Primary" if i == 0 else "Enable"))
        return ('Section "ServerFlags"\n'
                '  Option "AutoAddDevices" "false"\n'
                '  Option "AutoEnableDevices" "false"\n'
                '  Option "DontVTSwitch" "true"\n'
                'EndSection\n'
                'Section "Device"\n'
                '  Identifier "dummy"\n'
                '  Driver "dummy"\n'
                '  VideoRam 65536\n' + outputs +
                'EndSection\n' + "".join(sections) +
                'Section "Screen"\n'
                '  Identifier "screen"\n'
                '  Device "dummy"\n'
                '  DefaultDepth 24\n'
                '  SubSection "Display"\n'
                '    Depth 24\n'
                '    Virtual %d %d\n'
                '  EndSubSection\n'
                'EndSection\n' % (width, height))

    def __enter__(self):
        self.dir = tempfile.mkdtemp(prefix="orvanel-xorg-")
        conf = os.path.join(self.dir, "xorg.conf")
        with open(conf, "w") as f:
            f.write(self.config())
        # An empty folder of snippets, so that nothing of the machine's own
        # X configuration comes in.
        snippets = os.path.join(self.dir, "xorg.conf.d")
        os.mkdir(snippets)
        try:
            self.proc, self.display = _start_x_server(
                [XORG, "-config", conf, "-configdir", snippets,
                 "-logfile", os.path.join(self.dir, "Xorg.log"),
                 "-noreset", "-nolisten", "tcp", "-novtswitch", "-sharevts"], "Xorg")
            self.wait_monitors()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def wait_monitors(self, timeout=10):
        """Until RandR reports every output as a monitor."""
        deadline = time.monotonic() + timeout
        env = dict(os.environ, DISPLAY=self.display)
        while True:
            out = subprocess.run(["xrandr", "--listmonitors"], env=env, capture_output=True,
                                 text=True, timeout=30).stdout
            if "Monitors: %d" % len(self.monitors) in out:
                return
            if time.monotonic() > deadline:
                raise RuntimeError("Xorg shows %r, not %d monitors"
                                   % (out.strip(), len(self.monitors)))
            time.sleep(0.1)

    def __exit__(self, *exc):
        _stop(self.proc)
        if self.dir:
            shutil.rmtree(self.dir, ignore_errors=True)
            self.dir = None


class Proc:
    """A Windows program started by a session (the wine loader's process)."""

    def __init__(self, popen, name):
        self.popen = popen
        self.name = name

    @property
    def pid(self):
        return self.popen.pid

    def running(self):
        return self.popen.poll() is None

    def wait(self, timeout):
        """Exit code, or None if still running after `timeout` seconds."""
        try:
            return self.popen.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def kill(self, timeout=10):
        """Ends the program and its process group at once; its exit code, or
        None if it is still there after `timeout` seconds."""
        with contextlib.suppress(ProcessLookupError, PermissionError):
            os.killpg(self.pid, signal.SIGKILL)
        return self.wait(timeout)

    def wait_gone(self, timeout):
        """Seconds until the process ended (measured here), or None."""
        start = time.monotonic()
        code = self.wait(timeout)
        return None if code is None else time.monotonic() - start


class Session:
    """One test's display, prefix and processes.

        with Session(1024, 768) as s:
            desk = s.start_fixture_desktop()
            r = s.start(s.dist(names.RENDERER_FILE))
            s.wait_window(names.RENDERER)

    Several monitors, on a private Xorg of the dummy driver:

        with Session(monitors=[Monitor(1024, 768), Monitor(1024, 768, 1024, 0)]) as s:
    """

    def __init__(self, width=1024, height=768, prefix=None, env=None, dpi=None, display=None,
                 monitors=None, keyboard_cues=False, own_prefix=None):
        """`display`: run on that X display instead of a private Xvfb of
        width x height (the user's own, for `make run`). `monitors`: a list of
        Monitor, the first the primary; the X screen is as large as they need.
        `own_prefix`: the name of a prefix of its own (see ensure_prefix)."""
        self.monitors = monitors or [Monitor(width, height)]
        if monitors:
            width, height = screen_size(monitors)
        self.width, self.height = width, height
        self.staged = bool(monitors)
        self.prefix = prefix
        self.dpi = dpi
        self.keyboard_cues = keyboard_cues
        self.own_prefix = own_prefix
        self.display = display
        self.extra_env = env or {}
        self.procs = []
        self.stack = contextlib.ExitStack()
        self.tmp = None

    # -- set-up and clean-up -------------------------------------------------
    def __enter__(self):
        try:
            self.prefix = ensure_prefix(self.prefix, self.dpi, self.keyboard_cues,
                                        self.own_prefix)
            if self.staged:
                self.x = self.stack.enter_context(XorgDummy(self.monitors))
                self.display = self.x.display
            elif not self.display:
                self.x = self.stack.enter_context(Xvfb(self.width, self.height))
                self.display = self.x.display
            self.env = wine_env(self.prefix, self.display)
            self.env.update(self.extra_env)
            self.tmp = tempfile.mkdtemp(prefix="orvanel-e2e-")
            # A wineserver left by an earlier test may still hold another display.
            self.wineserver_kill()
        except BaseException:
            self.stack.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        for p in self.procs:
            if p.running():
                p.kill(5)
        self.wineserver_kill()
        self.stack.close()
        if self.tmp:
            shutil.rmtree(self.tmp, ignore_errors=True)
            self.tmp = None

    def wineserver_kill(self):
        subprocess.run(["wineserver", "-k"], env=self.env, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # -- programs -----------------------------------------------------------
    @staticmethod
    def dist(name):
        return os.path.join(dist_dir(), name)

    @staticmethod
    def testbin(name):
        return os.path.join(testbin_dir(), name)

    def start(self, exe, *args, cwd=None, env=None, quiet=True, log=None):
        """Start a Windows program under Wine, as its own process group.

        Its output goes nowhere (quiet), to ours (quiet=False), or to the file
        `log` (for Wine's own traces, asked for with WINEDEBUG in `env`)."""
        e = dict(self.env)
        if env:
            e.update(env)
        out = subprocess.DEVNULL if quiet else None
        log_file = open(log, "wb") if log else None
        if log_file:
            out = log_file
        popen = subprocess.Popen(["wine", exe, *args], env=e,
                                 cwd=cwd or os.path.dirname(exe) or None,
                                 stdin=subprocess.DEVNULL, stdout=out, stderr=out,
                                 start_new_session=True)
        if log_file:
            log_file.close()
        p = Proc(popen, os.path.basename(exe))
        self.procs.append(p)
        return p

    def start_fixture_desktop(self):
        """Paint the known test pattern over every monitor and wait for it.

        Once in a long while (seen on two monitors) the stand-in desktop is up
        but not as expected: then the screen is kept as an artefact, and the
        desktop and this prefix's wineserver are started afresh, once."""
        for attempt in (1, 2):
            p = self.start(self.testbin("fixture_desktop.exe"))
            self.wait_window(DESKTOP_TITLE, timeout=60)
            try:
                self.wait_until(lambda: self.monitors_match(self.fixture_desktops()),
                                timeout=15 * attempt, what="fixture desktop painted")
                return p
            except AssertionError:
                if attempt == 2:
                    raise
                os.makedirs(ARTIFACTS, exist_ok=True)
                self.screenshot(os.path.join(ARTIFACTS, "fixture_desktop_unpainted.png"))
                p.kill()
                self.wineserver_kill()

    def fixture_desktops(self):
        """What fixture_desktop.exe paints on each monitor, in the order of
        `monitors`: the primary's variant 0, the others' from left to right."""
        others = sorted(range(1, len(self.monitors)),
                        key=lambda i: (self.monitors[i].x, self.monitors[i].y))
        variant = {0: 0}
        variant.update((i, n + 1) for n, i in enumerate(others))
        return [fixture_pattern(m.width, m.height, variant[i])
                for i, m in enumerate(self.monitors)]

    def monitors_match(self, expected, tolerance=12.0):
        """True when each monitor shows its picture of `expected`."""
        shot = self.screenshot()
        return all(mean_difference(shot.crop(m.box), e) <= tolerance
                   for m, e in zip(self.monitors, expected))

    def start_desktop_picture(self, picture, timeout=60):
        """Show the BMP file `picture` over the whole screen as the desktop and
        wait until the screen shows it."""
        p = self.start(self.testbin("fixture_desktop.exe"), windows_path(picture))
        expected = Image.open(picture).convert("RGB")

        def shown():
            if not p.running():
                raise RuntimeError("fixture_desktop.exe could not show %s (exit code %s)"
                                   % (picture, p.wait(0)))
            return self.find_windows(DESKTOP_TITLE, visible=True) and self.matches(expected)

        self.wait_until(shown, timeout, "desktop picture shown", interval=0.2)
        return p

    def programs_running(self, *names):
        """Process ids of this prefix's processes whose command line names one of
        `names` (case-insensitive), such as "Orvanel.scr"; all of them, the
        wineserver included, without names."""
        found = []
        wanted = [n.lower().encode() for n in names]
        prefix = ("WINEPREFIX=" + self.prefix).encode()
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/cmdline" % entry, "rb") as f:
                    cmdline = f.read().lower()
                with open("/proc/%s/environ" % entry, "rb") as f:
                    environ = f.read().split(b"\0")
            except OSError:
                continue
            if prefix in environ and (not wanted or any(w in cmdline for w in wanted)):
                found.append(int(entry))
        return found

    def run(self, exe, *args, timeout=120, cwd=None):
        """Run a Windows program to its end; returns its exit code."""
        p = self.start(exe, *args, cwd=cwd)
        code = p.wait(timeout)
        if code is None:
            raise AssertionError("%s did not end within %s s" % (exe, timeout))
        return code

    def probe(self, *args):
        """Run probe.exe inside the session; returns (exit code, output)."""
        r = subprocess.run(["wine", self.testbin("probe.exe"), *args], env=self.env,
                           capture_output=True, timeout=60)
        return r.returncode, r.stdout.decode("utf-8", "replace").replace("\r\n", "\n")

    def window_info(self, title):
        """Win32 facts of the window titled `title`: class, style, exstyle, rect, visible."""
        code, out = self.probe("info", title)
        if code != 0:
            return None
        return dict(line.split("=", 1) for line in out.splitlines() if "=" in line)

    # -- windows and input --------------------------------------------------
    def xdotool(self, *args, check=False):
        r = subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                           text=True, timeout=30)
        if check and r.returncode != 0:
            raise AssertionError("xdotool %s failed: %s" % (" ".join(args), r.stderr))
        return r.stdout

    def find_windows(self, title, visible=False):
        """X window ids whose title is exactly `title` (only mapped ones if `visible`).

        Wine makes the X window when the Win32 window is created, hidden or not,
        so a window that must be on screen is looked for with visible=True."""
        pattern = "^" + "".join(map(_regex_char, title)) + "$"
        args = ["search", "--onlyvisible"] if visible else ["search"]
        out = self.xdotool(*args, "--name", pattern)
        return [int(w) for w in out.split()]

    def window_exists(self, title):
        return bool(self.find_windows(title))

    def wait_window(self, title, timeout=30, gone=False, visible=False):
        """Wait for a window titled exactly `title` (or for its end, gone=True)."""
        found = []

        def check():
            found[:] = self.find_windows(title, visible)
            return bool(found) != gone

        self.wait_until(check, timeout, "window %r %s" % (title, "gone" if gone else "shown"))
        return found[0] if found else None

    def wait_until(self, predicate, timeout, what="condition", interval=0.05):
        deadline = time.monotonic() + timeout
        while True:
            if predicate():
                return
            if time.monotonic() > deadline:
                raise AssertionError("timed out after %s s waiting for %s" % (timeout, what))
            time.sleep(interval)

    def wait_nothing_left(self, timeout=5):
        """Waits until no Orvanel.scr or Orvanel.dll process of the prefix is left."""
        self.wait_until(lambda: not self.programs_running(*PROGRAMS), timeout,
                        what="no Orvanel process left")

    def window_class(self, wid):
        r = subprocess.run(["xprop", "-id", str(wid), "WM_CLASS"], env=self.env,
                           capture_output=True, text=True, timeout=30)
        return r.stdout

    def key(self, keysym):
        self.xdotool("key", "--clearmodifiers", keysym, check=True)

    def key_with(self, modifier, keysym):
        """A key pressed while a modifier is held (Wine misses xdotool's "alt+F4")."""
        self.xdotool("keydown", modifier, check=True)
        self.xdotool("key", keysym, check=True)
        self.xdotool("keyup", modifier, check=True)

    def click(self, button=1):
        self.xdotool("click", str(button), check=True)

    def move_to(self, x, y):
        self.xdotool("mousemove", "--sync", str(x), str(y), check=True)

    def move_by(self, dx, dy):
        self.xdotool("mousemove_relative", "--sync", "--", str(dx), str(dy), check=True)

    # -- pictures -----------------------------------------------------------
    def screenshot(self, save_as=None):
        img = ImageGrab.grab(xdisplay=self.display).convert("RGB")
        if save_as:
            img.save(save_as)
        return img

    def matches(self, expected, tolerance=12.0):
        return mean_difference(self.screenshot(), expected) <= tolerance


def _regex_char(c):
    """One character of a title as a literal in xdotool's (POSIX extended) regex.
    A backslash before "<" would make a word boundary, so brackets are used."""
    if c.isalnum():
        return c
    if c in "]^-\\":
        return "\\" + c
    return "[" + c + "]"


# Screenshots and recordings the tests keep, to look at after a run.
ARTIFACTS = os.path.join(ROOT, "build", "e2e-artifacts")


def save_artifact(img, name):
    """Keeps a picture in ARTIFACTS under `name`."""
    os.makedirs(ARTIFACTS, exist_ok=True)
    img.save(os.path.join(ARTIFACTS, name))


def read_timing(path):
    """The renderer's timing file (ORVANEL_RENDERER_TIMING): its single
    figures by name, and its lines written at each timer tick."""
    values, ticks = {}, []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if parts and parts[0] == "at":
                ticks.append(dict(zip(parts[2::2], map(float, parts[3::2])),
                                  at=float(parts[1])))
            elif len(parts) >= 2:
                try:
                    values[parts[0]] = float(parts[1])
                except ValueError:
                    values[parts[0]] = parts[1]  # a word, such as the picture's source
    return values, ticks


def mean_difference(a, b):
    """Mean absolute difference per channel, 0 (same) to 255."""
    if a.size != b.size:
        b = b.resize(a.size)
    diff = ImageChops.difference(a.convert("RGB"), b.convert("RGB"))
    return sum(ImageStat.Stat(diff).mean) / 3.0


def black_fraction(img, box=None, threshold=16):
    """Share of pixels (in `box`, default all) whose channels are all below threshold."""
    region = img.crop(box) if box else img
    gray = region.convert("L").point(lambda v: 255 if v < threshold else 0)
    hist = gray.histogram()
    return hist[255] / float(region.size[0] * region.size[1])


def fixture_pattern(width, height, variant=0):
    """The picture that fixture_desktop.exe paints on a monitor; kept in step with it."""
    from fixture import pattern
    return pattern(width, height, variant)
