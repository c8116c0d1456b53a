"""The user's wallpaper as the tests stage it, and as Windows places it.

The settings live in the registry of a prefix of its own (PREFIX), so that no
other test sees a wallpaper: `Wallpaper`, `WallpaperStyle` and `TileWallpaper`
under HKCU\\Control Panel\\Desktop, `Background` ("R G B") under
HKCU\\Control Panel\\Colors. The pictures are made here: grids of distinct
colours, so that a picture placed wrong, mirrored or cut elsewhere does not
match the one composed here.
"""

import colorsys
import os
import pwd
import struct
import subprocess
import tempfile
import zlib

from PIL import Image, ImageDraw

import harness

# The prefix of its own, beside the shared one.
PREFIX = "wallpaper"

# WallpaperStyle and TileWallpaper of each placement.
STYLES = {
    "fill": ("10", "0"),
    "fit": ("6", "0"),
    "stretch": ("2", "0"),
    "tile": ("0", "1"),
    "center": ("0", "0"),
    "span": ("22", "0"),
}

# The desktop's background colour; dark, but not black (which the tumble shows).
BACKGROUND = (20, 90, 110)
# A flat desktop: a blanked screen, or one left in a single colour.
FLAT = (150, 60, 170)


def grid(width, height, columns, rows):
    """width x height in columns x rows cells; neighbours differ in hue and
    brightness, none is dark or near BACKGROUND or FLAT."""
    img = Image.new("RGB", (width, height))
    draw = ImageDraw.Draw(img)
    for row in range(rows):
        for col in range(columns):
            hue = ((col * 47 + row * 113) % 360) / 360.0
            value = 1.0 if (row + col) % 2 == 0 else 0.62
            colour = tuple(round(c * 255) for c in colorsys.hsv_to_rgb(hue, 0.75, value))
            draw.rectangle((col * width // columns, row * height // rows,
                            (col + 1) * width // columns - 1, (row + 1) * height // rows - 1),
                           fill=colour)
    return img


def save_jpeg(img, path):
    """As a camera or the shell would save it, at a high quality."""
    img.save(path, "JPEG", quality=92)
    return path


def flat_bmp(folder, colour=FLAT):
    """A small one-colour BMP that fixture_desktop.exe stretches over the screen."""
    path = os.path.join(folder, "flat.bmp")
    Image.new("RGB", (64, 48), colour).save(path)
    return path


# -- placement -------------------------------------------------------------

def _scaled(picture, scale):
    w, h = picture.size
    return picture.resize((max(1, round(w * scale)), max(1, round(h * scale))),
                          Image.Resampling.BILINEAR)


def _centred(canvas, picture):
    cw, ch = canvas.size
    pw, ph = picture.size
    canvas.paste(picture, ((cw - pw) // 2, (ch - ph) // 2))
    return canvas


def place(picture, size, style, background=BACKGROUND):
    """What Windows shows on an area of `size` (width, height) for `style`."""
    width, height = size
    canvas = Image.new("RGB", size, background)
    w, h = picture.size
    if style in ("fill", "span"):
        return _centred(canvas, _scaled(picture, max(width / w, height / h)))
    if style == "fit":
        return _centred(canvas, _scaled(picture, min(width / w, height / h)))
    if style == "stretch":
        return picture.resize(size, Image.Resampling.BILINEAR)
    if style == "tile":
        for y in range(0, height, h):
            for x in range(0, width, w):
                canvas.paste(picture, (x, y))
        return canvas
    if style == "center":
        return _centred(canvas, picture)
    raise ValueError(style)


def on_monitors(picture, monitors, style, background=BACKGROUND):
    """Each monitor's picture: its own placement, or for span its part of one
    picture placed over the box that holds them all."""
    if style != "span":
        return [place(picture, (m.width, m.height), style, background) for m in monitors]
    left, top = min(m.x for m in monitors), min(m.y for m in monitors)
    right = max(m.x + m.width for m in monitors)
    bottom = max(m.y + m.height for m in monitors)
    whole = place(picture, (right - left, bottom - top), style, background)
    return [whole.crop((m.x - left, m.y - top, m.x - left + m.width, m.y - top + m.height))
            for m in monitors]


# -- the registry and the user's folders -------------------------------------

def _reg_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def set_wallpaper(s, path, style="fill", background=BACKGROUND):
    """The user's wallpaper: the file `path` (a host path; "" for none) placed
    by `style`, on `background`. Written into the session's prefix in one go."""
    style_value, tile = STYLES[style]
    value = harness.windows_path(path) if path else ""
    lines = ["Windows Registry Editor Version 5.00", "",
             r"[HKEY_CURRENT_USER\Control Panel\Desktop]",
             '"Wallpaper"=' + _reg_string(value),
             '"WallpaperStyle"=' + _reg_string(style_value),
             '"TileWallpaper"=' + _reg_string(tile), "",
             r"[HKEY_CURRENT_USER\Control Panel\Colors]",
             '"Background"=' + _reg_string("%d %d %d" % background), ""]
    # UTF-16 with its byte order mark, so that any name comes through.
    with tempfile.NamedTemporaryFile("wb", suffix=".reg", dir=s.tmp, delete=False) as f:
        f.write("\ufeff".encode("utf-16-le") + "\r\n".join(lines).encode("utf-16-le"))
    subprocess.run(["wine", "reg", "import", f.name], env=s.env, check=True, timeout=60,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.unlink(f.name)


def transcoded_path(s):
    """Windows' own copy of the current wallpaper, in the prefix's user profile."""
    user = pwd.getpwuid(os.getuid()).pw_name
    return os.path.join(s.prefix, "drive_c", "users", user, "AppData", "Roaming", "Microsoft",
                        "Windows", "Themes", "TranscodedWallpaper")


def set_transcoded(s, picture):
    """Windows' own copy (a JPEG without an extension), or none for None."""
    path = transcoded_path(s)
    if picture is None:
        if os.path.exists(path):
            os.unlink(path)
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    picture.save(path, "JPEG", quality=92)


# -- a huge picture, cheaply --------------------------------------------------

HUGE = (30000, 20000)
HUGE_BANDS = [(230, 70, 50), (60, 190, 80), (240, 210, 60), (70, 110, 230), (220, 120, 200)]


def huge_png():
    """A legal 30000 x 20000 PNG of five upright bands (HUGE_BANDS, left to
    right), made once and kept in the build tree: every row after the first
    says "as the row above", so it packs into a few megabytes, yet a decoder
    that does not scale gives 1.8 GB of pixels."""
    folder = os.path.join(harness.ROOT, "build", "e2e-cache")
    path = os.path.join(folder, "huge_%dx%d.png" % HUGE)
    if os.path.exists(path):
        return path
    os.makedirs(folder, exist_ok=True)
    width, height = HUGE
    first = bytearray(b"\0")
    for i, colour in enumerate(HUGE_BANDS):
        n = (i + 1) * width // len(HUGE_BANDS) - i * width // len(HUGE_BANDS)
        first += bytes(colour) * n
    pack = zlib.compressobj(1)
    data = [pack.compress(bytes(first))]
    rows = (b"\2" + bytes(3 * width)) * 500
    for _ in range((height - 1) // 500):
        data.append(pack.compress(rows))
    data.append(pack.compress((b"\2" + bytes(3 * width)) * ((height - 1) % 500)))
    data.append(pack.flush())

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    tmp = path + ".part"
    with open(tmp, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", b"".join(data)))
        f.write(chunk(b"IEND", b""))
    os.replace(tmp, path)
    return path


def huge_small():
    """The huge picture's bands at a 100th of its size, to compose from."""
    width, height = HUGE[0] // 100, HUGE[1] // 100
    img = Image.new("RGB", (width, height))
    draw = ImageDraw.Draw(img)
    for i, colour in enumerate(HUGE_BANDS):
        draw.rectangle((i * width // len(HUGE_BANDS), 0,
                        (i + 1) * width // len(HUGE_BANDS) - 1, height - 1), fill=colour)
    return img


# -- what the screen shows ---------------------------------------------------

def edges(img, horizontal, at, step=6, threshold=80, border=8):
    """Where the colour changes along one line of `img` (a row at y = `at`, or
    a column at x = `at`): the middle of each run of changes, away from the
    ends of the line, where scaling filters differ most."""
    w, h = img.size
    line = img.crop((0, at, w, at + 1) if horizontal else (at, 0, at + 1, h)).convert("RGB")
    px = list(line.getdata())
    marks = [i for i in range(len(px) - step)
             if sum(abs(a - b) for a, b in zip(px[i], px[i + step])) > threshold]
    found, run = [], []
    for i in marks:
        if run and i - run[-1] > step + 1:
            found.append((run[0] + run[-1] + step) / 2.0)
            run = []
        run.append(i)
    if run:
        found.append((run[0] + run[-1] + step) / 2.0)
    return [e for e in found if border <= e <= len(px) - border]


def steady_lines(expected, horizontal, count=3, margin=8):
    """Lines of `expected` well inside its cells: rows (or columns) whose edges
    are those of the lines `margin` away on both sides."""
    w, h = expected.size
    length = h if horizontal else w
    lines = []
    for k in range(1, 4 * count + 1):
        at = k * length // (4 * count + 1)
        here = edges(expected, horizontal, at)
        if (edges(expected, horizontal, at - margin) == here
                and edges(expected, horizontal, at + margin) == here):
            lines.append(at)
    # Spread over the picture, at most `count`.
    return lines[::max(1, len(lines) // count)][:count]


def edges_misplaced(shot, expected, slack=4):
    """The first line on which `shot`'s edges are not where `expected` has
    them (within `slack` pixels), as a text; None when all are in place."""
    for horizontal in (True, False):
        for at in steady_lines(expected, horizontal):
            want = edges(expected, horizontal, at)
            got = edges(shot, horizontal, at)
            if len(want) != len(got) or any(abs(a - b) > slack for a, b in zip(want, got)):
                return "%s %d: edges at %s, expected at %s" % (
                    "row" if horizontal else "column", at, got, want)
    return None
