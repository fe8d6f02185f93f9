#!/usr/bin/env bash
# The editor's Enhance tool in headless Chromium with each of its four cloud lists delayed 300 ms
# (bench/enhance_lists_bench.mjs): fails when the panel is ready later than 1.5 × one delay.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh --bench
scripts/build.sh release vantorix
VANTORIX_EXECUTABLE=${VANTORIX_EXECUTABLE:-$PWD/build/release/vantorix} CHROMIUM_PATH=${CHROMIUM_PATH:-/usr/bin/chromium} \
  node bench/enhance_lists_bench.mjs "$@"
