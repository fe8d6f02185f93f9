#!/usr/bin/env bash
# An agent's list_videos over 1,000 projects and 1,000 screenshots in the library window
# (bench/agent_listing_bench.mjs) against the release build: fails above 1.5 × the two listing calls.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh --bench
scripts/build.sh release vantorix
VANTORIX_EXECUTABLE=${VANTORIX_EXECUTABLE:-$PWD/build/release/vantorix} CHROMIUM_PATH=${CHROMIUM_PATH:-/usr/bin/chromium} \
  node bench/agent_listing_bench.mjs "$@"
