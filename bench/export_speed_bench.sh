#!/usr/bin/env bash
# Export speed against ffmpeg on the same 1080p recording, with the release build: in headless
# Chromium (bench/export_speed_bench.mjs), then in the desktop app's web engine, WebKitGTK, with
# the frames encoded by the core (bench/export_speed_desktop_bench.py, under xvfb-run when there is
# no display). Arguments go to the Chromium benchmark; DESKTOP_SECONDS sets the WebKit one's length.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh release vantorix
export VANTORIX_EXECUTABLE=${VANTORIX_EXECUTABLE:-$PWD/build/release/vantorix}
CHROMIUM_PATH=${CHROMIUM_PATH:-/usr/bin/chromium} node bench/export_speed_bench.mjs "$@"

printf '\n==== export speed in WebKitGTK (desktop window) ====\n'
desktop=(/usr/bin/python3 bench/export_speed_desktop_bench.py "${DESKTOP_SECONDS:-20}")
if [[ -n "${DISPLAY:-}" ]]; then
  "${desktop[@]}"
else
  xvfb-run -a -s "-screen 0 1440x900x24" "${desktop[@]}"
fi
