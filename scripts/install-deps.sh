#!/usr/bin/env bash
# Installs every Debian package that the build, the program and the tests need.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  # Qt's own texts (buttons, menus, file dialog, command-line help) in Portuguese
  qt6-translations-l10n
  libqt6serialport6-dev libgl-dev
  libcurl4-openssl-dev
  postgresql
  xvfb xauth x11-utils xdotool libxcb1-dev
  # cups (not only cups-daemon) brings the AppSocket backend of the test print queues
  cups-client libcups2 libcups2-dev cups cups-daemon
  libnss3-dev libnss3-tools libssl-dev openssl
  libzint-dev
  # the Debian package: dependencies from the binaries (dpkg-shlibdeps, file),
  # the menu entry's check, the bitmap icons, Debian's package checker
  dpkg-dev file desktop-file-utils librsvg2-bin lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
