#!/usr/bin/env bash
# Builds the release configuration and runs every benchmark pinned to core 0, so that figures
# from one run compare with each other; those that measure work spread over the processors against
# a peer that spreads its own run on every core, the peer alongside. Arguments go to each
# benchmark (e.g. --benchmark_filter=Read).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install_deps.sh

shopt -s nullglob
names=()
for source in bench/*_bench.cpp; do
  names+=("$(basename "$source" .cpp)")
done
if [[ ${#names[@]} -eq 0 ]]; then
  echo "bench.sh: there are no benchmarks (bench/*_bench.cpp)." >&2
  exit 1
fi

on_every_core=(text_recognition_bench screen_recording_bench wayland_recording_bench)

scripts/build.sh release "${names[@]}"
status=0
for name in "${names[@]}"; do
  printf '\n==== %s ====\n' "$name"
  if [[ " ${on_every_core[*]} " == *" $name "* ]]; then
    "build/release/bench/$name" "$@" || status=1
  else
    taskset -c 0 "build/release/bench/$name" "$@" || status=1
  fi
done
# Local agents answered by the library window's page: it needs Chromium, so it runs unpinned.
printf '\n==== agent_host_bench ====\n'
bench/agent_host_bench.sh || status=1
printf '\n==== agent_listing_bench ====\n'
bench/agent_listing_bench.sh || status=1
printf '\n==== agent_edits_bench ====\n'
bench/agent_edits_bench.sh || status=1
printf '\n==== doc_export_bench ====\n'
bench/doc_export_bench.sh || status=1

# The application's own memory while it records, which no benchmark of the core's parts shows.
printf '\n==== recording_memory_bench ====\n'
bench/recording_memory_bench.sh || status=1

# Opening a recording in the editor to its first preview frame, against a bare video element.
printf '\n==== editor_open_bench ====\n'
bench/editor_open_bench.sh || status=1

# The interface's pure code against its peers (Vitest's bench).
printf '\n==== interface_bench ====\n'
bench/interface_bench.sh || status=1

# A clip put on the media shelf from the page against curl, to one object-store stand-in.
printf '\n==== media_upload_bench ====\n'
bench/media_upload_bench.sh || status=1
# The media shelf of 5,000 items and the review queue of 1,000 scrolled in the page against empty screens.
printf '\n==== shelf_scroll_bench ====\n'
bench/shelf_scroll_bench.sh || status=1
# The Enhance tool's four cloud lists, each delayed, asked at once.
printf '\n==== enhance_lists_bench ====\n'
bench/enhance_lists_bench.sh || status=1
printf '\n==== bug_logs_bench ====\n'
bench/bug_logs_bench.sh || status=1
exit "$status"
