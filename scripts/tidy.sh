#!/usr/bin/env bash
# Runs clang-tidy with the project's check list over src/ and tools/.
# Uses the compile commands of the ci build (configured here if missing).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh checks
[ -f build/ci/compile_commands.json ] || cmake --preset ci >/dev/null
# Generated sources (moc, rcc) must exist before they are analysed.
cmake --build build/ci --target sv_core_autogen sv_ui_autogen sviewer_autogen >/dev/null 2>&1 || true
files=$(find src tools -name '*.cpp' | sort)
run-clang-tidy -quiet -p build/ci -j "$(nproc)" $files
