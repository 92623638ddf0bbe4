#!/bin/sh
# Runs a test program in a home of its own, emptied first: registry store,
# data, config, cache and runtime folders all lie under it.
home="$1"; shift
rm -rf "$home"
mkdir -p "$home/data" "$home/config" "$home/cache" "$home/run" "$home/tmp"
chmod 700 "$home/run"
export CRESTHALL_REGISTRY="$home/registry.db"
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
export XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run" TMPDIR="$home/tmp"
cd "$home" || exit 1
exec "$@"
