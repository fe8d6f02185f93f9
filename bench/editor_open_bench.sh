#!/usr/bin/env bash
# The time from opening a 30 s 1080p recording in the editor to its first preview frame, against a
# bare video element showing its first frame of the same file, in one run each:
# - in headless Chromium (bench/editor_open_bench.mjs) with the release build: fails above 4 times
#   the bare element's;
# - in the desktop app's own windows (WebKitGTK, bench/editor_open_desktop_bench.py), on the
#   desktop harness's Xvfb desktop, timed from the click to the picture on the screen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh release vantorix
VANTORIX_EXECUTABLE=${VANTORIX_EXECUTABLE:-$PWD/build/release/vantorix} CHROMIUM_PATH=${CHROMIUM_PATH:-/usr/bin/chromium} \
  node bench/editor_open_bench.mjs "$@"
VANTORIX_EXECUTABLE=${VANTORIX_EXECUTABLE:-$PWD/build/release/vantorix} /usr/bin/python3 bench/editor_open_desktop_bench.py "$@"
