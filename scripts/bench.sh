#!/usr/bin/env bash
# Builds the release configuration and runs every benchmark pinned to core 0, so that figures
# from one run compare with each other. Arguments go to each benchmark (e.g. --benchmark_filter=Read).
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

scripts/build.sh release "${names[@]}"
status=0
for name in "${names[@]}"; do
  printf '\n==== %s ====\n' "$name"
  taskset -c 0 "build/release/bench/$name" "$@" || status=1
done
# Local agents answered by the library window's page: it needs Chromium, so it runs unpinned.
printf '\n==== agent_host_bench ====\n'
bench/agent_host_bench.sh || status=1
# The interface's benchmarks, each against its peer in the same run (Vitest prints the ratios).
printf '\n==== interface benchmarks ====\n'
bench/interface_bench.sh || status=1
exit "$status"
