#!/usr/bin/env bash
# The application's resident memory while recording 1080p30 with the whole screen moving
# (bench/recording_memory_bench.mjs), with the release build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh release vantorix
VANTORIX_EXECUTABLE=${VANTORIX_EXECUTABLE:-$PWD/build/release/vantorix} CHROMIUM_PATH=${CHROMIUM_PATH:-/usr/bin/chromium} \
  node bench/recording_memory_bench.mjs "$@"
