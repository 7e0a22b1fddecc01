#!/usr/bin/env bash
# Installs what is missing, builds Korvo and runs the whole test suite through CTest.
set -euo pipefail
cd "$(dirname "$0")"
./build.sh
BUILD_DIR="${KORVO_BUILD_DIR:-build}"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" "$@"
