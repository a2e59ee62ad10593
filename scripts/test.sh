#!/usr/bin/env bash
# Builds every test under AddressSanitizer and UndefinedBehaviorSanitizer and runs
# the whole suite, the short fuzz runs included. Safe to run again. The static checks
# (scripts/tidy.sh) and the package checks (scripts/check-package.sh) are steps of
# their own that CI runs after this one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)"
ctest --preset ci -j "$(nproc)"
