#!/bin/sh
# The IIS set-up script of the server installer. On this system the set-up
# tools configure the stand-in of platform/iis, so this prepares it as
# installing IIS would: the IIS version (the "StandinIisVersion" setting, 10
# unless it says otherwise), the services the installer checks, running, the
# anonymous web account, and the service containers.
set -eu
here=$(CDPATH= cd -- "$(dirname -- "$0")" && pwd)
admin=${CRESTHALL_IIS_ADMIN:-$here/../iisadmin}
exec "$admin" --install-iis
