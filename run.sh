#!/usr/bin/env bash
# Installs what is missing, builds Korvo and starts it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./build.sh
exec "${KORVO_BUILD_DIR:-build}/korvo" "$@"
