#!/usr/bin/env bash
# A 200 MB clip uploaded from the library window in headless Chromium (bench/media_upload_bench.mjs)
# against curl -T to the same object-store stand-in: fails when the page is slower than 0.5 × curl.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh --bench
scripts/build.sh release vantorix
VANTORIX_EXECUTABLE=${VANTORIX_EXECUTABLE:-$PWD/build/release/vantorix} CHROMIUM_PATH=${CHROMIUM_PATH:-/usr/bin/chromium} \
  node bench/media_upload_bench.mjs "$@"
