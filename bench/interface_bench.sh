#!/usr/bin/env bash
# The interface's benchmarks (ui/bench/*.bench.ts), each measured against its peer in the same
# run, on the same input; Vitest prints the ratio of each pair.
set -euo pipefail
cd "$(dirname "$0")/.."
npm --prefix ui exec -- vitest bench --run
