#!/usr/bin/env bash
# Runs clang-tidy with the project's check list over src/ and tools/.
# Uses the compile commands of the ci build's settings in a folder of its own, without
# precompiled headers, so nothing has to be compiled first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh checks
cmake --preset ci -B build/tidy -DSVIEWER_PCH=OFF >/dev/null
# Generated sources (moc, rcc) must exist before they are analysed.
cmake --build build/tidy --target sv_core_autogen sv_ui_autogen sviewer_autogen >/dev/null 2>&1 || true
files=$(find src tools -name '*.cpp' | sort)
run-clang-tidy -quiet -p build/tidy -j "$(nproc)" $files
