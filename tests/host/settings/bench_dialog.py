"""Start of Orvanel.scr /c to the settings dialog shown and painted: the time
from starting the host until its window is on the screen with its captions
drawn. Median of five runs under Wine + Xvfb; printed, not asserted.
"""

import os
import statistics
import time

import harness
from test_dialog import CAPTION_LEFT, ROW_TOP, TITLE, Dialog
from test_host import install

RUNS = 5


def one_run():
    with harness.Session(1024, 768) as s:
        folder = install(s.tmp)
        # One start before the measured one, so that Wine's own first start
        # of the prefix is not counted.
        warm = s.start(os.path.join(folder, "Orvanel.scr"), "/c", cwd=folder)
        s.wait_window(TITLE, timeout=60, visible=True)
        d = Dialog(s)
        caption = d.box(CAPTION_LEFT, ROW_TOP[1], 600, 195)
        s.key_with("alt", "F4")
        warm.wait(20)

        start = time.monotonic()
        host = s.start(os.path.join(folder, "Orvanel.scr"), "/c", cwd=folder)
        s.wait_until(lambda: s.find_windows(TITLE, visible=True)
                     and d.white_pixels(caption) > 10, timeout=60,
                     what="dialog shown and painted", interval=0.01)
        shown = (time.monotonic() - start) * 1000.0
        s.key_with("alt", "F4")
        host.wait(20)
        return shown


def main():
    times = [one_run() for _ in range(RUNS)]
    print("/c to dialog shown and painted: median %.0f ms (runs: %s)"
          % (statistics.median(times), ", ".join("%.0f" % t for t in times)))


if __name__ == "__main__":
    main()
