"""The names the programs and the tests share, read from common/names.h so that
each is written once: window titles and the files beside the host."""

import os
import re

_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common", "names.h")


def _read():
    with open(_HEADER, encoding="utf-8") as f:
        text = f.read()
    found = {}
    for name, value in re.findall(r'constexpr char (k\w+)\[\] = "((?:[^"\\]|\\.)*)";', text):
        found[name] = value.encode().decode("unicode_escape")
    return found


_NAMES = _read()

RUN_FORM = _NAMES["kRunFormCaption"]
DIALOG = _NAMES["kDialogTitle"]
RENDERER = _NAMES["kRendererTitle"]
PREVIEW = _NAMES["kPreviewCaption"]
# File names as they lie in the host's folder.
RENDERER_FILE = _NAMES["kRendererFileName"].lstrip("\\")
SETTINGS_FILE = _NAMES["kSettingsFileName"].lstrip("\\")
