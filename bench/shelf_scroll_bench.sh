#!/usr/bin/env bash
# The media shelf (5,000 items) and the review queue (1,000) scrolled in headless Chromium
# (bench/shelf_scroll_bench.mjs): fails when a long list draws under 0.9 × its empty screen's frames.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh --bench
scripts/build.sh release vantorix
VANTORIX_EXECUTABLE=${VANTORIX_EXECUTABLE:-$PWD/build/release/vantorix} CHROMIUM_PATH=${CHROMIUM_PATH:-/usr/bin/chromium} \
  node bench/shelf_scroll_bench.mjs "$@"
