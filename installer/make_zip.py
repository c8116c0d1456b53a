"""Writes the release archive: the given files at its top level, in the given
order, with fixed times so that the same inputs give the same bytes.

    make_zip.py OUT.zip FILE...
"""

import os
import sys
import zipfile


def main(out, files):
    tmp = out + ".tmp"
    with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for path in files:
            info = zipfile.ZipInfo(os.path.basename(path), date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(path, "rb") as f:
                z.writestr(info, f.read())
    os.replace(tmp, out)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: make_zip.py OUT.zip FILE...")
    main(sys.argv[1], sys.argv[2:])
