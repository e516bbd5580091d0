#!/usr/bin/env bash
# Installs, builds and starts the program in a working folder
# (default: ~/configsistema; the program keeps its databases there).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
work=${1:-$HOME/configsistema}
mkdir -p "$work"
cd "$work"
exec "${BUILD_DIR:-$root/build}/src/configsistema"
