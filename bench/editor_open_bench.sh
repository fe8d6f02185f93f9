#!/usr/bin/env bash
# The time from opening a 30 s 1080p recording in the editor to its first preview frame, against a
# bare video element showing its first frame of the same file, in headless Chromium
# (bench/editor_open_bench.mjs) with the release build: fails above 4 times the bare element's.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh release vantorix
VANTORIX_EXECUTABLE=${VANTORIX_EXECUTABLE:-$PWD/build/release/vantorix} CHROMIUM_PATH=${CHROMIUM_PATH:-/usr/bin/chromium} \
  node bench/editor_open_bench.mjs "$@"
