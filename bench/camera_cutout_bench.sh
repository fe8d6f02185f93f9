#!/usr/bin/env bash
# The camera cut-out against the segmentation package's solution runtime in headless Chromium
# (bench/camera_cutout_bench.mjs) with the release build: fails above 1.5 times its time a frame.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh release vantorix
VANTORIX_EXECUTABLE=${VANTORIX_EXECUTABLE:-$PWD/build/release/vantorix} CHROMIUM_PATH=${CHROMIUM_PATH:-/usr/bin/chromium} \
  node bench/camera_cutout_bench.mjs "$@"
