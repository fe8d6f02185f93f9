#!/usr/bin/env bash
# A bug report's 200,000-event gzip logs shown, and the logs viewer and a 1,000-article knowledge
# base scrolled, in headless Chromium (bench/bug_logs_bench.mjs): fails when the first rows or the
# whole log take more than 3 × `gzip -dc`, or a list draws under 0.9 × an empty screen's frames.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh --bench
scripts/build.sh release vantorix
VANTORIX_EXECUTABLE=${VANTORIX_EXECUTABLE:-$PWD/build/release/vantorix} CHROMIUM_PATH=${CHROMIUM_PATH:-/usr/bin/chromium} \
  node bench/bug_logs_bench.mjs "$@"
