#!/usr/bin/env bash
# Configures and builds one or both configurations with Ninja on all cores (VANTORIX_BUILD_JOBS=N
# sets another number of parallel jobs):
#   release  build/release  RelWithDebInfo, tests and benchmarks
#   asan     build/asan     Debug with AddressSanitizer and UBSan, tests only
#   fuzz     build/fuzz     clang with libFuzzer, fuzz targets only (scripts/fuzz.sh uses it)
# Usage: scripts/build.sh [release|asan|all|fuzz] [target...]   (default: all targets of release)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

configuration=${1:-release}
shift || true
targets=("$@")

# ccache keeps its default cache in the home folder, so it outlives build folders and clones.
# Paths below the repository are hashed relative to it, so every clone on the machine shares hits.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$repo}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

build() {
  local name=$1
  shift
  local folder=build/$name
  cmake -S . -B "$folder" -G Ninja "$@" >/dev/null
  local target_arguments=()
  [[ ${#targets[@]} -gt 0 ]] && target_arguments=(--target "${targets[@]}")
  cmake --build "$folder" -j "${VANTORIX_BUILD_JOBS:-$(nproc)}" "${target_arguments[@]}"
}

build_release() {
  build release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTORIX_TESTS=ON -DVANTORIX_BENCH=ON -DVANTORIX_SANITIZE=OFF
}

build_asan() {
  build asan -DCMAKE_BUILD_TYPE=Debug -DVANTORIX_TESTS=ON -DVANTORIX_BENCH=OFF -DVANTORIX_SANITIZE=ON
}

build_fuzz() {
  build fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTORIX_FUZZ=ON -DVANTORIX_TESTS=OFF -DVANTORIX_BENCH=OFF -DVANTORIX_UI=OFF
}

case $configuration in
  release) build_release ;;
  asan) build_asan ;;
  all) build_release && build_asan ;;
  fuzz) build_fuzz ;;
  *)
    echo "usage: scripts/build.sh [release|asan|all|fuzz] [target...]" >&2
    exit 2
    ;;
esac
