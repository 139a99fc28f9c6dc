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
prefix_server() {
    prefix_processes | while read -r pid; do
        case $(readlink "/proc/$pid/exe") in */wineserver*) echo "$pid" ;; esac
    done | head -n 1
}
# Ended by its server, which writes its registry out as it ends; what is
# left after half a minute, by force.
end_prefix_processes() {
    "$WINESERVER" -k 2>/dev/null || true
    timeout 30 "$WINESERVER" -w 2>/dev/null || true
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

failed() { # what failed: the fixture fails, and shows its log
    echo "wine-session.sh: $*; its log ($log):" >&2
    cat "$log" >&2
    end_prefix_processes
    exit 1
}

# A prefix made from nothing.  Wine's server holds the registry in memory and
# writes it out when it ends: a server that ends early or is ended leaves a
# system.reg without what the first start set (PATH, PATHEXT, windir).  So
# the prefix is made by a server of its own, which ends by itself after the
# first start, and is waited for; and what must be on disk is looked for
# there.  A first start that Wine's server does not survive is made again,
# once, from nothing.
make_prefix() {
    local attempt
    for attempt in 1 2; do
        end_prefix_processes
        rm -rf "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        echo "Making the prefix $WINEPREFIX (attempt $attempt)" >>"$log"
        if first_start && (cd / && timeout 120 "$WINESERVER" -w </dev/null >>"$log" 2>&1) &&
            registry_written; then
            return 0
        fi
        echo "The first start of the prefix did not finish (wineboot, or its server, ended early)" >>"$log"
    done
    return 1
}
# wineboot -i, with the server it starts: a program whose server has ended
# waits for it forever, so the server's end before the boot's is its crash.
first_start() {
    (cd / && exec "$WINE" wineboot -i </dev/null >>"$log" 2>&1) &
    local boot=$! server="" tenths=3000
    while kill -0 "$boot" 2>/dev/null; do
        if [ -z "$server" ]; then
            server=$(prefix_server)
        elif ! kill -0 "$server" 2>/dev/null; then
            echo "Wine's server (process $server) ended during the first start" >>"$log"
            break
        fi
        tenths=$((tenths - 5))
        [ "$tenths" -gt 0 ] || { echo "The first start took over 5 minutes" >>"$log"; break; }
        sleep 0.5
    done
    if kill -0 "$boot" 2>/dev/null; then
        kill -9 "$boot" 2>/dev/null
        wait "$boot" 2>/dev/null
        end_prefix_processes
        return 1
    fi
    wait "$boot"
}
registry_written() {
    local section='^\[System\\\\CurrentControlSet\\\\Control\\\\Session Manager\\\\Environment\]'
    sed -n "/$section/,/^\[/p" "$WINEPREFIX/system.reg" 2>/dev/null |
        grep -q '^"PATHEXT"=' || {
        echo "system.reg has no PATHEXT in the Environment key" >>"$log"
        return 1
    }
}
# The prefix's server on its own (persistent: it lives between the tests),
# and Wine's own services, started here rather than by the first test.
start_server() {
    (cd / && setsid "$WINESERVER" -p </dev/null >>"$log" 2>&1)
    "$WINE" cmd /c exit </dev/null >>"$log" 2>&1
}
win() { "$WINE" "$@" </dev/null 2>>"$log" | tr -d '\r'; }
environment_key='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
registry_value() { # key, value: its data
    win reg query "$1" /v "$2" | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
# The console's code page, as cmd's chcp finds it in a console (a terminal
# made by script(1)), as the console tests run.
console_page() {
    timeout 120 script -qec "$(printf '%q ' "$WINE") cmd /c chcp" /dev/null </dev/null 2>>"$log" |
        tr -d '\r' | sed -n 's/.*[^0-9]\([0-9][0-9]*\)$/\1/p'
}
# What the tests rely on, the first found missing on standard output.
prefix_lacks() {
    local value
    for value in PATH PATHEXT windir; do
        [ -n "$(registry_value "$environment_key" "$value")" ] || {
            echo "$value in $environment_key"
            return 1
        }
    done
    [ "$(console_page)" = 932 ] || {
        echo "a console with code page 932 where cmd finds chcp (it showed \"$(console_page)\")"
        return 1
    }
    # Wine takes the locale from LANG, and falls back to English without a
    # word when the system has not generated it.
    locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8' || {
        echo "the ja_JP.UTF-8 locale of this system"
        return 1
    }
    [ "$(registry_value 'HKCU\Control Panel\International' LocaleName)" = ja-JP ] || {
        echo "the Japanese locale (LocaleName ja-JP)"
        return 1
    }
    [ "$(registry_value 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' ACP)" = 932 ] || {
        echo "the Japanese code page (ACP 932)"
        return 1
    }
}
prefix_has() {
    echo "PATH, PATHEXT, windir; chcp in a console: $(console_page); LocaleName $(registry_value 'HKCU\Control Panel\International' LocaleName); ACP $(registry_value 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' ACP)"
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
    wait_for 600 test -s "$session/display.fd" || failed "Xvfb did not start"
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
    : >"$log"
    if [ -f "$WINEPREFIX/system.reg" ]; then
        start_server
        if ! missing=$(prefix_lacks); then
            echo "The prefix $WINEPREFIX lacks $missing: it is made again" | tee -a "$log"
            end_prefix_processes
            make_prefix || failed "Wine could not make the prefix $WINEPREFIX"
            start_server
        fi
    else
        make_prefix || failed "Wine could not make the prefix $WINEPREFIX"
        start_server
    fi
    if missing=$(prefix_lacks); then
        echo "The prefix is whole: $(prefix_has)"
    else
        failed "the prefix that Wine made lacks $missing"
    fi
    server=$(prefix_server)
    [ -n "$server" ] || failed "Wine's server did not start"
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
    wait_for 900 desktop_runs || failed "Wine's desktop did not start"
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
