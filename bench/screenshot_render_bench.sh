#!/usr/bin/env bash
# The screenshot renderer's file export against Chromium's own PNG encoding of the plain picture,
# in headless Chromium (bench/screenshot_render_bench.mjs) with the release build: fails above 3 times.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh release vantorix
VANTORIX_EXECUTABLE=${VANTORIX_EXECUTABLE:-$PWD/build/release/vantorix} CHROMIUM_PATH=${CHROMIUM_PATH:-/usr/bin/chromium} \
  node bench/screenshot_render_bench.mjs "$@"
