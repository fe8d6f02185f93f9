#!/usr/bin/env bash
# An agent's export of an article with 40 images through the core against curl fetching them
# four at a time (bench/doc_export_bench.mjs), against the release build: fails above 1.5 ×.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh --bench
scripts/build.sh release vantorix
VANTORIX_EXECUTABLE=${VANTORIX_EXECUTABLE:-$PWD/build/release/vantorix} CHROMIUM_PATH=${CHROMIUM_PATH:-/usr/bin/chromium} \
  node bench/doc_export_bench.mjs "$@"
