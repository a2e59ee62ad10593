#!/usr/bin/env bash
# Builds the Debian package of SViewer from this tree: build/release/package/sviewer_VERSION_ARCH.deb
# (the optimised build, then CPack's DEB generator). Safe to run again; builds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh checks
cmake --preset release >/dev/null
# What the package holds; the benchmarks of the release build are not needed for it.
cmake --build --preset release -j "$(nproc)" --target sviewer sviewer-showsim sviewer-db catalogues \
  stage_feed_schema package_docs
rm -rf build/release/package
(cd build/release && cpack -G DEB >/dev/null)
ls build/release/package/*.deb
