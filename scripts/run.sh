#!/usr/bin/env bash
# Builds and shows the screensaver under Wine over a stand-in for the Windows
# desktop: on $DISPLAY over a still copy of the X screen when there is one,
# otherwise on a private Xvfb over the generated desktop picture, saving
# out/run.png (6 s after the start) and out/run.gif (the run as a moving picture).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
make --no-print-directory dist
# The stand-in desktop is a program of the end-to-end tests, which dist leaves out.
cmake --build --preset windows --target fixture_desktop
export ORVANEL_DIST="$PWD/dist"
export ORVANEL_TESTBIN="$PWD/build/windows/tests/e2e"
export ORVANEL_PICTURES="$PWD/build/windows/pictures"
export ORVANEL_WINEPREFIX="$PWD/build/wineprefix"
exec /usr/bin/python3 tests/e2e/run_screensaver.py "$@"
