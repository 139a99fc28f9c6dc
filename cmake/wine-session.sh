#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The start and the end of what the tests under Wine share (the CTest
# fixtures of cmake/wine-session.cmake):
#   wine-session.sh SESSION start|stop x_server|wine_server|wine_desktop
# SESSION is the folder of the session's environment and state.  What it
# starts runs in a session of its own and keeps no terminal or pipe of the
# test's, so that CTest does not wait for it.
set -euo pipefail
session=$1 action=$2 fixture=$3
# shellcheck source=/dev/null
source "$session/environment"
log=$session/$fixture.log

# The processes of this prefix.  A program whose first thread has ended
# still has the others, which wait for a server that is gone: ask any thread
# that still lives.
prefix_processes() {
    local proc task exe
    for proc in /proc/[0-9]*; do
        for task in "$proc"/task/*; do
            exe=$(readlink "$task/exe" 2>/dev/null) || continue
            case $exe in /usr/lib/wine/* | */wineserver*) ;; *) break ;; esac
            if tr '\0' '\n' <"$task/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
                echo "${proc#/proc/}"
            fi
            break
        done
    done
}
end_prefix_processes() {
    "$WINESERVER" -k 2>/dev/null || true
    prefix_processes | xargs -r kill -9 2>/dev/null || true
}
wait_for() { # tenths of a second, then a command that succeeds when done
    local tries=$1
    shift
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

case $fixture/$action in
x_server/start)
    rm -f "$session/display"
    # (Not through setsid, which may fork: the server's own process id.)
    # -noreset: with no client left, between two programs, a server resets,
    # and a program that connects meanwhile is refused.
    "$XVFB" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$session/display.fd" </dev/null >"$log" 2>&1 &
    echo $! >"$session/x_server.pid"
    wait_for 100 test -s "$session/display.fd" || { echo "Xvfb did not start" >&2; exit 1; }
    echo ":$(cat "$session/display.fd")" >"$session/display"
    echo "X server $(cat "$session/display")"
    ;;
x_server/stop)
    kill "$(cat "$session/x_server.pid")" 2>/dev/null || true
    rm -f "$session/display" "$session/display.fd" "$session/x_server.pid"
    ;;
wine_server/start)
    export DISPLAY
    DISPLAY=$(cat "$session/display")
    # A server of this prefix left behind, and the programs of one that died.
    end_prefix_processes
    rm -f "$session/server"
    mkdir -p "$WINEPREFIX"
    (cd / && setsid "$WINESERVER" -p </dev/null >"$log" 2>&1)
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        "$WINE" wineboot -i </dev/null >>"$log" 2>&1
    fi
    # Wine's own services, started here rather than by the first test.
    "$WINE" cmd /c exit </dev/null >>"$log" 2>&1
    server=$(prefix_processes | while read -r pid; do
        case $(readlink "/proc/$pid/exe") in */wineserver*) echo "$pid" ;; esac
    done | head -n 1)
    [ -n "$server" ] || { echo "Wine's server did not start" >&2; exit 1; }
    echo "$server" >"$session/server"
    echo "Wine's server: process $server"
    ;;
wine_server/stop)
    end_prefix_processes
    rm -f "$session/server"
    ;;
wine_desktop/start)
    export DISPLAY
    DISPLAY=$(cat "$session/display")
    setsid "$WINE" notepad </dev/null >"$log" 2>&1 &
    echo $! >"$session/wine_desktop.pid"
    # Until the desktop runs, the first test to make a window would start it
    # and hand it its output.
    desktop_runs() {
        local pid
        for pid in $(prefix_processes); do
            tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q 'explorer.exe /desktop' && return 0
        done
        return 1
    }
    wait_for 300 desktop_runs || { echo "Wine's desktop did not start" >&2; exit 1; }
    ;;
wine_desktop/stop)
    kill "$(cat "$session/wine_desktop.pid")" 2>/dev/null || true
    rm -f "$session/wine_desktop.pid"
    ;;
*)
    echo "wine-session.sh: no $action for $fixture" >&2
    exit 2
    ;;
esac
