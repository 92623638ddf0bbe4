#!/bin/sh
# addftp3.sh SITE_NAME PORT FOLDER: makes the FTP site SITE_NAME bound to
# PORT over FOLDER, in place of any site of that name.
set -eu
[ $# -eq 3 ] || { echo "usage: addftp3.sh SITE_NAME PORT FOLDER" >&2; exit 2; }
here=$(CDPATH= cd -- "$(dirname -- "$0")" && pwd)
admin=${CRESTHALL_IIS_ADMIN:-$here/iisadmin}
"$admin" appcmd delete site "$1" >/dev/null 2>&1 || true
exec "$admin" appcmd add site "/name:$1" "/bindings:ftp://*:$2" "/physicalPath:$3"
