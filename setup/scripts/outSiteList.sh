#!/bin/sh
# outSiteList.sh TOOL_FOLDER OUTPUT_FILE: writes the list of IIS sites to
# OUTPUT_FILE, one site a line, as the IIS command-line tool lists them
# (SITE "name" (id:N,bindings:ftp/*:PORT:,state:Started)). TOOL_FOLDER is
# where the tool lies on a server; here the stand-in's administration
# program answers for it.
set -eu
[ $# -eq 2 ] || { echo "usage: outSiteList.sh TOOL_FOLDER OUTPUT_FILE" >&2; exit 2; }
here=$(CDPATH= cd -- "$(dirname -- "$0")" && pwd)
admin=${CRESTHALL_IIS_ADMIN:-$here/iisadmin}
"$admin" "$1/appcmd.exe" list site > "$2"
