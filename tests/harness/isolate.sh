#!/bin/sh
# Runs a test program in a home of its own, emptied first: registry store,
# data, config, cache and runtime folders all lie under it.
# When another copy of the same test holds that home (several runs of one
# test at once), this run takes "<home>.2", "<home>.3", ... instead.
home="$1"; shift
mkdir -p "$(dirname "$home")"
if command -v flock >/dev/null 2>&1; then
    base="$home"; n=1
    while :; do
        # The lock stays held on fd 9 for as long as the test runs.
        exec 9>"$home.lock"
        if flock -n 9; then break; fi
        n=$((n + 1)); home="$base.$n"
    done
fi
rm -rf "$home"
mkdir -p "$home/data" "$home/config" "$home/cache" "$home/run" "$home/tmp"
chmod 700 "$home/run"
export CRESTHALL_TEST_HOME="$home"
export CRESTHALL_REGISTRY="$home/registry.db"
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
export XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run" TMPDIR="$home/tmp"
cd "$home" || exit 1
exec "$@"
