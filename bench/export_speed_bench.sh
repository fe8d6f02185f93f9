#!/usr/bin/env bash
# Export speed in headless Chromium against ffmpeg on the same 1080p recording
# (bench/export_speed_bench.mjs), with the release build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh release vantorix
VANTORIX_EXECUTABLE=${VANTORIX_EXECUTABLE:-$PWD/build/release/vantorix} CHROMIUM_PATH=${CHROMIUM_PATH:-/usr/bin/chromium} \
  node bench/export_speed_bench.mjs "$@"
