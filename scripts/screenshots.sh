#!/usr/bin/env bash
# Pictures of the main menu and of every screen for docs/gallery.md, taken from
# the real program on a virtual X display (Xvfb). The program runs in a
# throwaway folder on a demonstration database that the admin command makes
# there (no shop's data, no printer of this computer), with a plugin
# (src/tools/screenshots) that opens each screen as an operator does and
# saves it. Rerun to refresh docs/screenshots/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null
build=${BUILD_DIR:-$root/build}

demo=$(mktemp -d /tmp/configsistema-demo.XXXXXX)
trap 'rm -rf "$demo"' EXIT
mkdir -p "$demo/home" "$demo/terminal" "$demo/fotos"
operator=DEMO
password=DEMO
(cd "$demo/terminal" && printf '%s\n' "$password" |
  "$build/src/configsistema-admin" pasta "$demo/dados" --codigo "$operator" \
    --nome "Operador de demonstração" --terminal)

cd "$demo/terminal"
env HOME="$demo/home" CUPS_SERVER="$demo/sem-cups.sock" QT_QPA_PLATFORM=xcb \
  QT_PLUGIN_PATH="$build/screenshots" QT_QPA_GENERIC_PLUGINS=zopscreenshots \
  ZOP_SCREENSHOTS_DIR="$demo/fotos" ZOP_SCREENSHOTS_OPERATOR="$operator" ZOP_SCREENSHOTS_PASSWORD="$password" \
  timeout 300 xvfb-run -a -s "-nolisten tcp -screen 0 1280x1024x24" "$build/src/configsistema"

# A second terminal whose data folder holds no shop's database yet: how a
# new shop starts ("Primeiro operador").
mkdir -p "$demo/loja-nova/terminal" "$demo/loja-nova/dados"
cp "$demo/terminal/terminal.db" "$demo/loja-nova/terminal/"
cd "$demo/loja-nova/terminal"
env HOME="$demo/home" CUPS_SERVER="$demo/sem-cups.sock" QT_QPA_PLATFORM=xcb \
  QT_PLUGIN_PATH="$build/screenshots" QT_QPA_GENERIC_PLUGINS=zopscreenshots \
  ZOP_SCREENSHOTS_DIR="$demo/fotos" ZOP_SCREENSHOTS_NEW_SHOP="$demo/loja-nova/dados" \
  timeout 120 xvfb-run -a -s "-nolisten tcp -screen 0 1280x1024x24" "$build/src/configsistema"

out="$root/docs/screenshots"
mkdir -p "$out"
rm -f "$out"/*.png
cp "$demo/fotos"/*.png "$out/"
ls "$out"
