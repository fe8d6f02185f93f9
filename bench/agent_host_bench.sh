#!/usr/bin/env bash
# Local agents answered by the library window in headless Chromium (bench/agent_host_bench.mjs)
# against the release build: fails when tools/list of a full token is slower than 0.7 × ping.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh --bench
scripts/build.sh release vantorix
VANTORIX_EXECUTABLE=${VANTORIX_EXECUTABLE:-$PWD/build/release/vantorix} CHROMIUM_PATH=${CHROMIUM_PATH:-/usr/bin/chromium} \
  node bench/agent_host_bench.mjs "$@"
