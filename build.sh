#!/usr/bin/env bash
# Installs what is missing and builds Korvo into build/.
#   KORVO_BUILD_DIR  build folder (default build)
#   KORVO_CMAKE_ARGS extra arguments for the configure step
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
BUILD_DIR="${KORVO_BUILD_DIR:-build}"
# shellcheck disable=SC2086
cmake -S . -B "$BUILD_DIR" -G Ninja ${KORVO_CMAKE_ARGS:-}
cmake --build "$BUILD_DIR"
