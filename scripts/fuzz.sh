#!/usr/bin/env bash
# Builds every libFuzzer target (tests/**/*_fuzz.cpp) with clang and runs each for SECONDS.
# Each target keeps its corpus in build/fuzz/corpus/<name> (a folder <name>_seeds/ beside the
# source, if any, adds starting inputs) and any crashing input in build/fuzz/artifacts/<name>/.
# Fails if any target finds a crash, a leak or a sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -ne 1 || ! $1 =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS" >&2
  exit 2
fi
seconds=$1

scripts/install_deps.sh

mapfile -t sources < <(find tests -name '*_fuzz.cpp' | sort)
if [[ ${#sources[@]} -eq 0 ]]; then
  echo "fuzz.sh: there are no fuzz targets (tests/**/*_fuzz.cpp)." >&2
  exit 1
fi
names=()
for source in "${sources[@]}"; do
  names+=("$(basename "$source" .cpp)")
done

scripts/build.sh fuzz "${names[@]}"

# Without halt_on_error UBSan only prints its report and the run would still count as clean.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:print_stacktrace=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

status=0
for index in "${!sources[@]}"; do
  name=${names[$index]}
  corpus=build/fuzz/corpus/$name
  artifacts=build/fuzz/artifacts/$name
  mkdir -p "$corpus" "$artifacts"
  corpora=("$corpus")
  seeds=${sources[$index]%.cpp}_seeds
  [[ -d $seeds ]] && corpora+=("$seeds")
  printf '\n==== %s (%s s) ====\n' "$name" "$seconds"
  if ! "build/fuzz/tests/$name" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "${corpora[@]}"; then
    echo "fuzz.sh: $name failed; the input is in $artifacts/" >&2
    status=1
  fi
done
exit "$status"
