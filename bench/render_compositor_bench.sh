#!/usr/bin/env bash
# The compositor's frame rate in headless Chromium (bench/render_compositor_bench.mjs) against the
# release build: fails when an export frame is drawn slower than 1.5 × real time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh release vantorix
VANTORIX_EXECUTABLE=${VANTORIX_EXECUTABLE:-$PWD/build/release/vantorix} CHROMIUM_PATH=${CHROMIUM_PATH:-/usr/bin/chromium} \
  node bench/render_compositor_bench.mjs "$@"
