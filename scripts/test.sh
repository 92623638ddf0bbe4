#!/usr/bin/env bash
# Installs what the suite needs, builds everything and runs every test.
# Needs no display: window tests run offscreen and start their own Xvfb where
# they need X.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"

bash scripts/install-deps.sh

build="${BUILD_DIR:-build}"
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
cmake -S . -B "$build" -G Ninja -DCRESTHALL_WERROR="$werror"
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --timeout 600
