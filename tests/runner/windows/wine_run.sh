#!/usr/bin/env bash
# Runs one Windows program under Wine: a private prefix, the null graphics driver (no X server), no crash
# dialog, no debug output, a UTF-8 locale and a time limit.
set -euo pipefail
prefix="$1"
shift
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

if [ ! -f "$prefix/.trellon-ready" ]; then
    mkdir -p "$prefix"
    timeout 300 wineboot -i >/dev/null 2>&1 || true
    timeout 120 wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d null /f >/dev/null 2>&1
    timeout 120 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    timeout 120 wineserver -w || true
    touch "$prefix/.trellon-ready"
fi

status=0
timeout --kill-after=10 "${WINE_RUN_TIMEOUT:-300}" wine "$@" || status=$?
timeout 60 wineserver -k >/dev/null 2>&1 || true
exit "$status"
