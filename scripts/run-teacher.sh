#!/usr/bin/env bash
# Installs what the suite needs, builds it, starts the bundled demo platform
# peer on a loopback port and then the teacher program against it.
# With no display it runs both under Xvfb and saves a PNG of the first window.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"

bash scripts/install-deps.sh
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja
cmake --build "$build" -j "$(nproc)"
exec bash scripts/demo.sh "$build"
