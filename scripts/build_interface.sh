#!/usr/bin/env bash
# Builds the interface into the folder given (the build step of cmake/interface.cmake):
#   scripts/build_interface.sh OUTPUT_FOLDER
# The output depends only on ui/'s own files (sources, configuration, lock file) and Node.js, so
# it is kept in VANTORIX_BUILD_CACHE (the user's cache folder) under a hash of them: another build
# configuration, or another clone on this machine, copies it instead of building it again.
set -euo pipefail
output=$1
ui=$(cd "$(dirname "$0")/../ui" && pwd)
cache=${VANTORIX_BUILD_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantorix-build}/interface
kept=10

key=$( (node --version; cd "$ui" && find . \( -path ./node_modules -o -path ./dist \) -prune -o -type f -print0 |
  LC_ALL=C sort -z | xargs -0 sha256sum) | sha256sum | cut -c1-32)
entry=$cache/$key

mkdir -p "$cache"
if [[ ! -f $entry/index.html ]]; then
  staging=$(mktemp -d "$cache/.building.XXXXXX")
  trap 'rm -rf "$staging"' EXIT
  (cd "$ui" && npm run --silent build -- --outDir "$staging" --emptyOutDir)
  # Another build may have put the same interface there meanwhile; either copy is the same.
  mv -T "$staging" "$entry" 2>/dev/null || true
fi
touch "$entry"

# Fresh times on the copy: what is built from it must see it as new.
rm -rf "$output"
mkdir -p "$(dirname "$output")"
cp -R "$entry" "$output"

# The most recently used interfaces stay; older ones go.
ls -1dt "$cache"/*/ 2>/dev/null | tail -n +$((kept + 1)) | xargs -r rm -rf
