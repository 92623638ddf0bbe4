#!/usr/bin/env bash
# Installs what the suite needs (only what is missing), builds what the demo
# runs (the `demo` target: the teacher program, its libraries and helper
# programs, the components the demo registers and the lesson's peers; no
# tests), starts a lesson's peers on loopback (the demo platform, FTP server,
# broker and a few students) and then the teacher program against them,
# logged in as the demo teacher. With no display it runs the program under
# Xvfb through the start of a lesson and saves PNGs of the main window, the
# lecture screen and the blackboard.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"

bash scripts/install-deps.sh
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja
cmake --build "$build" -j "$(nproc)" --target demo
exec bash scripts/demo.sh "$build"
