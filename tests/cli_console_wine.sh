#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows command line in a console window, under Wine: a terminal made
# by script(1) stands for the console, and its lines must read right whatever
# the console's code page, 932 (Japanese Windows) or 65001 (chcp 65001).
#   cli_console_wine.sh CLI.exe EMULATOR...
set -euo pipefail
cli=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
windows_cli="Z:${cli//\//\\}"
failures=0

in_console() { # code page, arguments: what the console shows, without its escapes
    local command
    # The emulator's words first: env VAR=VALUE... wine.
    command=$(printf '%q ' "${emulator[@]}")"cmd /c $(printf '%q' "chcp $1 >nul & $windows_cli ${*:2}")"
    # (A refusal's exit status is the command line's test's business.)
    { timeout 60 script -qec "$command" /dev/null </dev/null || true; } |
        sed -e 's/\x1b\[[?0-9;]*[A-Za-z]//g' | tr -d '\r'
}
emulator=("$@")

for page in 932 65001; do
    shown=$(in_console "$page" --seed 42 "console$page" 5 9)
    if [ "$shown" = "console$page.tkm (5題)を作成しました。" ]; then
        echo "code page $page: $shown"
    else
        echo "code page $page: the console shows \"$shown\"" >&2
        failures=$((failures + 1))
    fi
    shown=$(in_console "$page" --distinct ones 5 1)
    expected=$'難易度 1 で作れる違う問題は 4 題までです。\n問題数を 4 以下にしてください。\nファイルは作成していません。'
    if [ "$shown" != "$expected" ]; then
        echo "code page $page: a refusal shows \"$shown\"" >&2
        failures=$((failures + 1))
    fi
done
[ $failures -eq 0 ]
