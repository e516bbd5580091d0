#!/usr/bin/env bash
# Builds the Debian package from this checkout: installs what the build
# needs, builds into build/ (or $BUILD_DIR), and packs the program, the admin
# command, the menu entry, the icons and the manual page with CPack.
# Prints the package's path; install it with: sudo apt install ./<file>.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
out=$build/deb
rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >&2
rm -rf "$out/_CPack_Packages"
ls "$out"/*.deb
