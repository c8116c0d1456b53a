"""The skinned button seen from outside: its six looks at their places, hover
by the mouse and the 100 ms poll, focus by Tab, and where a click counts.

Uses command_probe.exe (command_probe.cpp beside this file): a form at 0, 0
with two buttons of 1095 x 375 twips (73 x 25 pixels), one enabled, one not,
and a combo box first in the Tab order. The form's title is
"Command probe N", N the clicks it was told of.
"""

import os
import time
import unittest

import harness
from harness import Session
from PIL import Image

ARTIFACTS = os.path.join(harness.ROOT, "build", "e2e-artifacts", "command")


# Screen places of the probe (see command_probe.cpp).
ENABLED = (40, 40)     # top-left corner of the enabled button
DISABLED = (40, 100)   # top-left corner of the disabled one
SIZE = (73, 25)
COMBO = (220, 50)      # a point inside the combo box's text
AWAY = (300, 170)      # a point of the form away from every control

LIGHT = (255, 255, 255)
SHADE = (198, 197, 215)


def title(clicks):
    return "Command probe %d" % clicks


def skin(name):
    return Image.open(os.path.join(harness.pictures_dir(), "skin_%s.bmp" % name)).convert("RGB")


def corners(img, origin):
    """The four 4 x 4 corners of a button on the screen, side by side."""
    x, y = origin
    w, h = SIZE
    boxes = [(0, 0), (w - 4, 0), (0, h - 4), (w - 4, h - 4)]
    return [list(img.crop((x + cx, y + cy, x + cx + 4, y + cy + 4)).getdata())
            for cx, cy in boxes]


def skin_corners(name):
    img = skin(name)
    w, h = img.size
    return [list(img.crop((cx, cy, cx + 4, cy + 4)).getdata())
            for cx, cy in [(0, 0), (w - 4, 0), (0, h - 4), (w - 4, h - 4)]]


def face_column(img, origin, dx=8):
    """The face's colours down one column inside the frame, left of the caption."""
    x, y = origin
    return [img.getpixel((x + dx, y + row)) for row in range(4, SIZE[1] - 4)]


def gradient_at(row, top, bottom, height=SIZE[1]):
    """Colour of a vertical two-colour gradient from row 0 to row height - 1."""
    f = row / float(height - 1)
    return tuple(t + (b - t) * f for t, b in zip(top, bottom))


def close(a, b, tolerance=4):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def gradient_matches(img, origin, top, bottom):
    column = face_column(img, origin)
    return all(close(c, gradient_at(4 + i, top, bottom)) for i, c in enumerate(column))


class CommandLooks(unittest.TestCase):

    def setUp(self):
        os.makedirs(ARTIFACTS, exist_ok=True)
        self.session = Session(400, 240)
        self.session.__enter__()
        self.addCleanup(self.session.close)
        self.looks = {n: skin_corners(n) for n in
                      ["normal", "highlight", "highlightselect", "selected", "pressed",
                       "disable"]}

    def shot(self, name):
        return self.session.screenshot(os.path.join(ARTIFACTS, name))

    def look(self, origin=ENABLED):
        """The skin whose corners the button shows now, or None."""
        now = corners(self.session.screenshot(), origin)
        for name, expected in self.looks.items():
            if now == expected:
                return name
        return None

    def wait_look(self, name, origin=ENABLED, timeout=10):
        self.session.wait_until(lambda: self.look(origin) == name, timeout,
                                "the %s look" % name)

    def wait_title(self, clicks, timeout=10):
        self.session.wait_window(title(clicks), timeout=timeout)

    def start_probe(self):
        s = self.session
        s.start(s.testbin("command_probe.exe"), harness.windows_path(harness.pictures_dir()))
        s.wait_window(title(0), timeout=60, visible=True)
        s.move_to(*AWAY)
        self.wait_look("normal", timeout=30)
        self.wait_look("disable", DISABLED)

    def press(self, button=1):
        self.session.xdotool("mousedown", str(button), check=True)

    def release(self, button=1):
        self.session.xdotool("mouseup", str(button), check=True)

    def centre(self, origin):
        return origin[0] + SIZE[0] // 2, origin[1] + SIZE[1] // 2

    def test_looks_at_their_places(self):
        s = self.session
        self.start_probe()
        img = self.shot("command_normal.png")
        # Normal: white at the top to (198, 197, 215) at the bottom inside the frame.
        self.assertTrue(gradient_matches(img, ENABLED, LIGHT, SHADE),
                        face_column(img, ENABLED))
        # Disable, with a greyed caption: the enabled caption has black in it,
        # the disabled one none.
        self.assertEqual(self.look(DISABLED), "disable")

        def darkest(origin):
            x, y = origin
            box = img.crop((x + 10, y + 5, x + SIZE[0] - 10, y + SIZE[1] - 5))
            return min(sum(c) for c in box.getdata())

        self.assertLess(darkest(ENABLED), 3 * 40)
        self.assertGreater(darkest(DISABLED), 3 * 60)

        # HighLight: the mouse over the control (over its caption, too), and
        # the gradient reversed.
        s.move_to(*self.centre(ENABLED))
        self.wait_look("highlight")
        img = self.shot("command_highlight.png")
        self.assertTrue(gradient_matches(img, ENABLED, SHADE, LIGHT), face_column(img, ENABLED))

        # Pressed while the left button is held; the press brought the focus.
        self.press()
        self.wait_look("pressed")
        self.shot("command_pressed.png")
        self.release()
        self.wait_look("highlightselect")
        self.shot("command_highlightselect.png")
        self.wait_title(1)

        # Off the control: the poll shows Selected (the focus stayed).
        s.move_to(*AWAY)
        self.wait_look("selected")
        img = self.shot("command_selected.png")
        self.assertTrue(gradient_matches(img, ENABLED, LIGHT, SHADE), face_column(img, ENABLED))

    def test_hover_poll_turns_the_look_back(self):
        s = self.session
        self.start_probe()
        times = []
        for _ in range(5):
            s.move_to(*self.centre(ENABLED))
            self.wait_look("highlight")
            # Moving onto the form sends the button nothing: only its poll
            # can see that the mouse has gone.
            s.move_to(*AWAY)
            start = time.monotonic()
            self.wait_look("normal", timeout=10)
            times.append(time.monotonic() - start)
        times.sort()
        print("hover off to Normal: %s s" % ", ".join("%.3f" % t for t in times))
        # A 100 ms poll turns it back within about 200 ms; the limit leaves
        # room for the screenshot loop on a loaded machine, not for a poll
        # many times slower.
        self.assertLess(times[len(times) // 2], 0.45)
        # The disabled button never shows hover.
        s.move_to(*self.centre(DISABLED))
        time.sleep(0.5)
        self.assertEqual(self.look(DISABLED), "disable")

    def test_focus_by_tab(self):
        s = self.session
        self.start_probe()
        s.move_to(*COMBO)
        s.click()
        time.sleep(0.3)
        self.assertEqual(self.look(), "normal")
        s.move_to(*AWAY)
        s.key("Tab")
        self.wait_look("selected")
        self.shot("command_tab_in.png")
        # On to the disabled button, which ignores its focus.
        s.key("Tab")
        self.wait_look("normal")
        time.sleep(0.3)
        self.assertEqual(self.look(DISABLED), "disable")
        self.shot("command_tab_out.png")

    def test_clicks_count_where_they_should(self):
        s = self.session
        self.start_probe()
        # Press and release: one click, on the release.
        s.move_to(*self.centre(ENABLED))
        self.wait_look("highlight")
        self.press()
        self.wait_look("pressed")
        time.sleep(0.3)
        self.assertTrue(s.window_exists(title(0)))
        self.release()
        self.wait_title(1)

        # Press, drag off, drag back, release: no click.
        self.press()
        self.wait_look("pressed")
        s.move_to(*AWAY)
        self.wait_look("selected")
        s.move_to(*self.centre(ENABLED))
        time.sleep(0.3)
        self.assertEqual(self.look(), "selected")  # the held button keeps hover off
        self.release()
        time.sleep(1.0)
        self.assertTrue(s.window_exists(title(1)))

        # A right and a middle click over the control click it too.
        s.move_to(*AWAY)
        s.move_to(*self.centre(ENABLED))
        self.wait_look("highlightselect")
        s.click(3)
        self.wait_title(2)
        s.click(2)
        self.wait_title(3)

        # The disabled button raises nothing, whatever the button.
        s.move_to(*self.centre(DISABLED))
        for button in (1, 3, 2):
            s.click(button)
        time.sleep(1.0)
        self.assertTrue(s.window_exists(title(3)))
        self.assertEqual(self.look(DISABLED), "disable")
        self.shot("command_clicks.png")


if __name__ == "__main__":
    unittest.main()
