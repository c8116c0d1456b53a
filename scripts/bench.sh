#!/usr/bin/env bash
# Benchmarks that print figures: the native pixel conversion against memcpy, the
# renderer under Wine (processor time while still and while tumbling, steps a
# second, what a drawn frame costs, start to first frame, capture, conversion and
# upload), the settings dialog (start of /c to the dialog painted) and its
# banner's frame (time, GDI objects and allocations per frame).
#
# BASE=<commit>: also builds that commit's renderer in a worktree
# (build/bench-base) and runs it and this one alternately. Steps a second are
# counted for both by the emulated display preloaded into the renderer
# (tests/e2e/emulated_display.c); a renderer from before its timing file
# counted frames gets the same counting lines first, for what a frame costs
# (tests/e2e/bench_base_counting.patch).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset bench >/dev/null
cmake --build --preset bench --target renderer_bench
build/bench/tests/renderer/renderer_bench --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true

make --no-print-directory windows
export ORVANEL_WINEPREFIX="$PWD/build/wineprefix"

if [ -n "${BASE:-}" ]; then
  base_tree="$PWD/build/bench-base"
  commit=$(git rev-parse --verify "$BASE^{commit}")
  if [ -d "$base_tree" ]; then
    git -C "$base_tree" checkout -q --force --detach "$commit"
  else
    git worktree prune # one removed with build/ is still on git's list
    git worktree add -q --detach "$base_tree" "$commit"
  fi
  if ! grep -q 'steps %lu' "$base_tree/renderer/Kelbrin_win32.cpp"; then
    git -C "$base_tree" apply "$PWD/tests/e2e/bench_base_counting.patch" ||
      echo "== the base's renderer takes no counting lines: its steps and frames go unmeasured"
  fi
  (cd "$base_tree" && cmake --preset windows >/dev/null &&
    cmake --build --preset windows --target orvanel_renderer)
  echo "== renderer: this tree against $BASE ($commit)"
  (cd tests/e2e && /usr/bin/python3 bench_renderer.py --base "$base_tree/build/windows/dist")
else
  (cd tests/e2e && /usr/bin/python3 bench_renderer.py)
fi
(cd tests/e2e && /usr/bin/python3 bench_host.py)
(cd tests/host/settings && PYTHONPATH=../../e2e /usr/bin/python3 bench_dialog.py)
tests/wine-run build/windows/tests/host/settings/banner_bench.exe
