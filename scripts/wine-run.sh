#!/usr/bin/env bash
# Runs a Windows program of this project under Wine, with the project's own prefix,
# without the Mono and Gecko installers, and without Wine's debug chatter.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export WINEPREFIX="${WINEPREFIX:-$here/../build/wineprefix}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEDEBUG="${WINEDEBUG:--all}"
exec wine "$@"
