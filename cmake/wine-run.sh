#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The emulator of the tests under Wine (cmake/wine-session.cmake):
#   wine-run.sh SESSION PROGRAM.exe ARGUMENTS...
# runs the Windows program under Wine in the session's prefix and display.
# When the session's server ends before the program does (Wine 8.0's server
# has crashed under load), the program, which would wait for it forever, and
# the prefix's other programs are ended, and the test fails with exit status
# 75 and a line that says so; as it does when the program fails as the
# server ends, and when it starts after such an end.
session=$1
shift
# shellcheck source=/dev/null
source "$session/environment"
DISPLAY=$(cat "$session/display" 2>/dev/null) && export DISPLAY
server=$(cat "$session/server" 2>/dev/null)
server_ended() {
    echo "wine-run: Wine's server (process ${server:-none}) has ended: this test did not run to its end" >&2
    exit 75
}
# Whether the server runs: neither gone nor ended and waiting for its parent,
# which may be slow, to reap it.
server_lives() {
    local state
    state=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$server/status" 2>/dev/null)
    [ -n "$server" ] && [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}
server_lives || server_ended

"$WINE" "$@" <&0 &
program=$!
tail --pid="$server" -f /dev/null &
watcher=$!
wait -n -p ended "$program" "$watcher"
status=$?
if [ "$ended" = "$program" ]; then
    kill "$watcher" 2>/dev/null
    # A program whose server goes down ends with it, often before the
    # watcher has seen the server go: a failure with the server gone is the
    # server's end, not the program's.
    if [ "$status" -ne 0 ] && ! server_lives; then
        bash "$(dirname "$0")/wine-session.sh" "$session" stop wine_server
        server_ended
    fi
    exit $status
fi
kill -9 "$program" 2>/dev/null
wait "$program" 2>/dev/null
bash "$(dirname "$0")/wine-session.sh" "$session" stop wine_server
server_ended
