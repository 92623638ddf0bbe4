#!/usr/bin/env bash
# Starts the demo platform peer and the teacher program from a build folder.
set -euo pipefail
build="${1:-build}"
echo "built into $build/bin; the demo platform peer and lectern join this script as they land"
