#!/usr/bin/env bash
# An agent's apply_edits of 50 operations on an edit at the model's limits in the library window
# (bench/agent_edits_bench.mjs) against the release build: fails above 2 × the core's save of such an edit.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh --bench
scripts/build.sh release vantorix
VANTORIX_EXECUTABLE=${VANTORIX_EXECUTABLE:-$PWD/build/release/vantorix} CHROMIUM_PATH=${CHROMIUM_PATH:-/usr/bin/chromium} \
  node bench/agent_edits_bench.mjs "$@"
