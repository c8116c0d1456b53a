"""`make run`: show the screensaver under Wine, as Windows starts it: `Orvanel.scr /s`
from dist/, with Orvanel.dll beside it.

Under Wine there is no Windows desktop, and how much of other X clients Wine's
screen copy sees depends on the X server; so the desktop that the renderer
captures is a Wine window: fixture_desktop.exe showing a picture over the whole
screen, started first and ended after the screensaver.

With a display ($DISPLAY) the picture is a copy of the X screen taken just before,
so the user's own desktop stays still, then comes loose and tumbles, until a key,
a click or a large mouse movement ends it; then the stand-in desktop and every
Wine process of the run end too.

Without one it runs on a private Xvfb over the generated desktop picture, saves a
screenshot taken 6 s after the start to out/run.png and the run from the still
start into the tumble to out/run.gif, and ends it with a key press.
"""

import argparse
import os
import sys
import time

from PIL import Image

import harness
import names

SCREEN = (1024, 768)
SCREENSHOT_AT = 6.0  # seconds after the start
RECORD_FOR = 12.0  # seconds after the renderer's window shows; the tumble starts at about 4
FRAME_EVERY = 0.25  # seconds
GIF_WIDTH = 480
GIF_COLOURS = 64


def host_path():
    return os.path.join(harness.dist_dir(), "Orvanel.scr")


def run_on_display(display):
    """The screensaver over a still copy of the X screen; returns the host's exit code."""
    with harness.Session(display=display) as s:
        screen = os.path.join(s.tmp, "screen.bmp")
        s.screenshot(save_as=screen)
        s.start_desktop_picture(screen)
        host = s.start(host_path(), "/s", cwd=harness.dist_dir())
        # Session's end takes the stand-in desktop and the prefix's wineserver with it.
        return host.popen.wait()


def record_on_xvfb(out_dir, desktop):
    """The screensaver on a private Xvfb over `desktop`, kept as run.png and run.gif."""
    if not os.path.isfile(desktop):
        sys.exit("%s is missing: the windows build makes it (make dist)" % desktop)
    png = os.path.join(out_dir, "run.png")
    gif = os.path.join(out_dir, "run.gif")
    frames = []
    with harness.Session(*SCREEN) as s:
        s.start_desktop_picture(desktop)
        start = time.monotonic()
        host = s.start(host_path(), "/s", cwd=harness.dist_dir())
        s.wait_window(names.RENDERER, timeout=30, visible=True)
        shown = time.monotonic()
        png_saved = False
        while True:
            now = time.monotonic()
            if now > shown + RECORD_FOR and png_saved:
                break
            frame = s.screenshot()
            if not png_saved and now >= start + SCREENSHOT_AT:
                frame.save(png)
                png_saved = True
            frames.append((now, frame))
            time.sleep(max(0.0, now + FRAME_EVERY - time.monotonic()))
        s.key("space")
        code = host.wait(30)
    save_gif(frames, gif)
    print("%s: screenshot %.0f s after the start" % (png, SCREENSHOT_AT))
    print("%s: %d frames over %.1f s" % (gif, len(frames), frames[-1][0] - frames[0][0]))
    print("Orvanel.scr ended with exit code %s" % code)
    return 0 if code == 0 else 1


def save_gif(frames, path):
    """Frames (time, picture) as a small looping GIF that keeps their real timing."""
    width, height = frames[0][1].size
    size = (GIF_WIDTH, round(height * GIF_WIDTH / width))
    small = [img.resize(size, Image.Resampling.LANCZOS) for _, img in frames]
    # One palette for every frame, from a still frame and a moving one, so
    # colours do not flicker from frame to frame.
    sample = Image.new("RGB", (size[0], size[1] * 2))
    sample.paste(small[0], (0, 0))
    sample.paste(small[-1], (0, size[1]))
    palette = sample.quantize(GIF_COLOURS, method=Image.Quantize.MEDIANCUT)
    pictures = [img.quantize(palette=palette, dither=Image.Dither.NONE) for img in small]
    times = [t for t, _ in frames]
    durations = [round((b - a) * 1000) for a, b in zip(times, times[1:])] + [1500]
    pictures[0].save(path, save_all=True, append_images=pictures[1:], duration=durations,
                     loop=0, optimize=True)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(harness.ROOT, "out"),
                        help="folder for run.png and run.gif (without a display)")
    parser.add_argument("--desktop", default=os.path.join(harness.pictures_dir(), "desktop.bmp"),
                        help="the desktop picture (without a display)")
    args = parser.parse_args(argv)
    if os.environ.get("DISPLAY"):
        return run_on_display(os.environ["DISPLAY"])
    os.makedirs(args.out, exist_ok=True)
    return record_on_xvfb(args.out, args.desktop)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
