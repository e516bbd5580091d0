#!/usr/bin/env bash
# Installs, builds, and runs every test through CTest. CTest itself starts
# and stops the throwaway PostgreSQL server that the database tests use.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "${BUILD_DIR:-$root/build}"
ctest --output-on-failure -j "$(nproc)" "$@"
