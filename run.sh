#!/usr/bin/env bash
# Installs what is missing, builds Korvo and starts it. Arguments go to the game.
#   ./run.sh --web [PORT]   builds the web page instead and serves it on 127.0.0.1
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = --web ]; then
  scripts/build-web
  exec scripts/web-test --serve ${2:+"$2"}
fi
./build.sh
exec "${KORVO_BUILD_DIR:-build}/korvo" "$@"
