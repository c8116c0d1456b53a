"""Run a Windows program under Wine inside a harness session; exit with its code.

Used as CMake's cross-compiling emulator, so every Windows test program gets the
test run's prefix, a private display and clean-up of whatever it left running.
"""

import os
import sys

from harness import Session


def main(argv):
    if len(argv) < 2:
        print("usage: wine_run.py PROGRAM [ARGS...]", file=sys.stderr)
        return 2
    # ORVANEL_WINE_DPI runs the program on a prefix of its own whose screen has
    # that many dots per inch.
    dpi = int(os.environ.get("ORVANEL_WINE_DPI", "0")) or None
    # ORVANEL_WINE_KEYBOARD_CUES=1 runs it on a prefix of its own whose user
    # has asked to see keyboard cues always.
    cues = os.environ.get("ORVANEL_WINE_KEYBOARD_CUES") == "1"
    with Session(1024, 768, env={"WINEDEBUG": "-all"}, dpi=dpi, keyboard_cues=cues) as s:
        p = s.start(argv[1], *argv[2:], cwd=os.getcwd(), quiet=False)
        # Let the program's console output through: contract tests print to it.
        code = p.wait(600)
        return 124 if code is None else code


if __name__ == "__main__":
    sys.exit(main(sys.argv))
