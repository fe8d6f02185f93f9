#!/usr/bin/env bash
# Runs the application: installs what is missing, builds the release configuration, and starts
# build/release/vantorix with this script's arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install_deps.sh
scripts/build.sh release vantorix
exec build/release/vantorix "$@"
