#!/usr/bin/env bash
# Saves the arena scoreboard as a spectator sees it, as PNG files: every discipline of
# the demo show (jumping, jump-off, one- and five-judge dressage, driving, team, before
# the first result, finished, no division, a data problem) in German and English at
# 1920x1080 and 1280x720, in the "Arena dark" design. The same run checks each picture:
# contrast measured from its pixels, names and figures whole, logos clear of the data.
# usage: scripts/screens.sh [OUT_DIR]   (default build/screens)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/screens}")
bash scripts/install-deps.sh
[ -f build/ci/CMakeCache.txt ] || cmake --preset ci >/dev/null
cmake --build --preset ci --target test_ui
mkdir -p "$out"
cd "$out"
QT_QPA_PLATFORM=offscreen "$OLDPWD/build/ci/tests/test_ui" --gtest_filter='ScoreboardOnDemoShow.*'
echo "Screens in $out/scoreboard"
