#!/usr/bin/env bash
# Every test of the project: installs what is missing, builds both configurations, then runs the
# C++ tests (release and sanitizer builds), the interface's Vitest tests, the end-to-end tests and
# the desktop end-to-end tests.
# Runs every suite even after a failure, prints each runner's summary, and exits non-zero if any failed.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

scripts/install_deps.sh

jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:print_stacktrace=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
# Escape codes would garble the runners' summaries in a log file.
[[ -t 1 ]] || export NO_COLOR=1
# In the tests' fresh home npm has no settings and would print a notice about updating itself.
export NPM_CONFIG_UPDATE_NOTIFIER=false

# The tests get a home and XDG folders of their own, so nothing reaches the real home.
scratch=$(mktemp -d -t vantorix-test.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch"/{home,config,data,cache,state,runtime}
chmod 700 "$scratch/runtime"
isolated=(env HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
  XDG_CACHE_HOME="$scratch/cache" XDG_STATE_HOME="$scratch/state" XDG_RUNTIME_DIR="$scratch/runtime")

# From here on every suite runs, whatever the ones before it did.
set +e
results=()
failed=0

# run_suite NAME COMMAND... runs one step, records whether it passed, and returns its status.
run_suite() {
  local name=$1
  shift
  printf '\n==== %s ====\n' "$name"
  local status=0 started=$SECONDS
  "$@" || status=$?
  local took="($((SECONDS - started)) s)"
  if [[ $status -eq 0 ]]; then
    results+=("passed  $name $took")
  else
    results+=("FAILED  $name $took")
    failed=1
  fi
  return "$status"
}

# skip_suite NAME REASON records a step that could not run because an earlier one failed.
skip_suite() {
  results+=("FAILED  $1 ($2)")
  failed=1
}

release_built=0
if run_suite "build release" scripts/build.sh release; then
  release_built=1
  run_suite "C++ tests (release)" "${isolated[@]}" ctest --test-dir build/release -j "$jobs" --output-on-failure --no-tests=error
else
  skip_suite "C++ tests (release)" "not built"
fi

if run_suite "build asan" scripts/build.sh asan; then
  run_suite "C++ tests (asan)" "${isolated[@]}" ctest --test-dir build/asan -j "$jobs" --output-on-failure --no-tests=error
else
  skip_suite "C++ tests (asan)" "not built"
fi

run_suite "interface tests (Vitest)" "${isolated[@]}" npm --prefix ui test

# The end-to-end tests drive the release build through its web views in Debian's headless Chromium.
# Each file starts its own application, browser and servers on ports and folders of its own, so
# files run side by side: one for every two cores (an application and its browser keep about two
# busy), at most four. VANTORIX_E2E_JOBS sets another number.
e2e_jobs=${VANTORIX_E2E_JOBS:-$(( jobs / 2 > 4 ? 4 : (jobs / 2 < 1 ? 1 : jobs / 2) ))}
if [[ -f e2e/package.json ]]; then
  if [[ $release_built -eq 1 ]]; then
    run_suite "end-to-end tests" "${isolated[@]}" VANTORIX_EXECUTABLE="$repo/build/release/vantorix" \
      CHROMIUM_PATH=/usr/bin/chromium npm --prefix e2e test -- --test-concurrency="$e2e_jobs"
  else
    skip_suite "end-to-end tests" "not built"
  fi
fi

# The desktop end-to-end tests drive the real desktop host's windows on a desktop of their own
# (X server, window manager, accessibility bus), key by key; they need the release build.
if [[ $release_built -eq 1 ]]; then
  run_suite "desktop end-to-end tests" "${isolated[@]}" VANTORIX_EXECUTABLE="$repo/build/release/vantorix" \
    /usr/bin/python3 desktop_e2e/run.py
else
  skip_suite "desktop end-to-end tests" "not built"
fi

printf '\n==== summary ====\n'
printf '%s\n' "${results[@]}"
exit "$failed"
