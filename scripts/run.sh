#!/usr/bin/env bash
# Builds SViewer and starts the display on a demo show that a simulator keeps
# playing (results entered one by one, as the tournament system does).
# Safe to run again: the demo show is made once and kept in build/demo/.
#
# To follow a real show instead, start the built program with a configuration
# file whose DBPath names the tournament folder:
#   build/release/stage/sviewer /path/to/MyShow.svcfg
# (or start it without one and set the folder in the options).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

stage=build/release/stage
demo=$PWD/build/demo
show=$demo/show
mkdir -p "$demo/data"
if [ ! -f "$show/NOTIFY.DBF" ]; then
  "$stage/sviewer-showsim" create "$show"
fi
# The demo shows the arena scoreboard in its dark design, taking turns with the
# result page every 15 seconds. A configuration from before the scoreboard is
# written anew.
config=$demo/demo.svcfg
if ! grep -q ShowScoreboard "$config" 2>/dev/null; then
  printf '<?xml version="1.0" encoding="windows-1252"?>\r\n<settings>\r\n<Common>\r\n<DBPath>%s</DBPath>\r\n</Common>\r\n<Viewer>\r\n<Language>de</Language>\r\n<ChangeView>true</ChangeView>\r\n<ChangeViewInterval>15000</ChangeViewInterval>\r\n<Design>\r\n<Template>%s</Template>\r\n</Design>\r\n<ShowScoreboard>true</ShowScoreboard>\r\n</Viewer>\r\n</settings>\r\n' \
    "$show" "$PWD/$stage/templates/Arena dark.svclr" >"$config"
fi
export SVIEWER_DATA_DIR=$demo/data

"$stage/sviewer-showsim" play "$show" --interval 4 >"$demo/play.log" 2>&1 &
player=$!
trap 'kill "$player" 2>/dev/null || true' EXIT

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No graphical display here: the display runs off screen and writes a screenshot after each full refresh."
  export QT_QPA_PLATFORM=offscreen
  "$stage/sviewer" "$config" --screenshot-each "$demo/screenshots"
else
  "$stage/sviewer" "$config"
fi
