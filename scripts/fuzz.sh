#!/usr/bin/env bash
# A longer fuzz run than the test suite's: every target for SECONDS (default 600).
# Anything found lands in build/ci/fuzz/ as crash-*, leak-* or timeout-* files;
# keep it as a case in fuzz/cases/<target>/ with a test row.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
bash scripts/install-deps.sh
cmake --preset ci >/dev/null
cmake --build build/ci -j "$(nproc)" $(cd fuzz/targets && for f in *.cpp; do printf -- '--target fuzz_%s ' "${f%.cpp}"; done)
for f in fuzz/targets/*.cpp; do
  name=$(basename "$f" .cpp)
  mkdir -p "build/ci/fuzz/work/$name"
  echo "== $name for ${seconds}s"
  "build/ci/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix=build/ci/fuzz/ "build/ci/fuzz/work/$name" "fuzz/corpus/$name"
done
