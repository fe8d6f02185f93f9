#!/usr/bin/env bash
# The editor preview's presented frames against a bare video element in headless Chromium
# (bench/editor_playback_bench.mjs) with the release build: fails below 95 % of the bare element's,
# or when the overlay canvases redraw or React renders per frame over a still stretch; then again
# with the Transcript tool open on 60,000 words.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh release vantorix
VANTORIX_EXECUTABLE=${VANTORIX_EXECUTABLE:-$PWD/build/release/vantorix} CHROMIUM_PATH=${CHROMIUM_PATH:-/usr/bin/chromium} \
  node bench/editor_playback_bench.mjs "$@"
VANTORIX_EXECUTABLE=${VANTORIX_EXECUTABLE:-$PWD/build/release/vantorix} CHROMIUM_PATH=${CHROMIUM_PATH:-/usr/bin/chromium} \
  node bench/editor_playback_bench.mjs "$@" --transcript-words 60000
