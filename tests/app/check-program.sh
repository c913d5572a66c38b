#!/usr/bin/env bash
# The built desktop program's command line as a terminal sees it, with no display at
# all: --help and --version answer on standard output, an unknown option is refused
# on standard error with exit status 2, and none of them opens a window.
set -euo pipefail
program=${1:?usage: $0 QUORVANE_EDITOR}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Nothing to draw on: a program that tried to open its window would fail or hang here.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

fail() {
    echo "$1" >&2
    exit 1
}

# Runs the program with `$@`, its output in $work/out and $work/err, its exit status
# in $status.
run() {
    status=0
    timeout 20 "$program" "$@" >"$work/out" 2>"$work/err" || status=$?
}

run --help
[ "$status" = 0 ] || fail "--help ended with $status: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "--help wrote to standard error: $(cat "$work/err")"
[ "$(head -n 1 "$work/out")" = "Usage: quorvane-editor [OPTION]... [FILE]" ] ||
    fail "--help said: $(cat "$work/out")"
grep -qF -- '--version' "$work/out" || fail "--help names no --version"
grep -qF 'man quorvane-state' "$work/out" || fail "--help does not point to quorvane-state"

run --version
[ "$status" = 0 ] || fail "--version ended with $status: $(cat "$work/err")"
grep -qxE 'quorvane-editor [0-9]+\.[0-9]+\.[0-9]+' "$work/out" ||
    fail "--version said: $(cat "$work/out")"

for option in --bogus -x; do
    run "$option" "$work/game.zst"
    [ "$status" = 2 ] || fail "$option ended with $status: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "$option wrote to standard output: $(cat "$work/out")"
    [ "$(cat "$work/err")" = "quorvane-editor: unknown option '$option'
Usage: quorvane-editor [OPTION]... [FILE]
Try 'quorvane-editor --help' for more information." ] || fail "$option said: $(cat "$work/err")"
done

# Qt's own options pass to Qt, the value of one too: the usage answers still.
run -platform offscreen --help
[ "$status" = 0 ] && grep -q '^Usage: ' "$work/out" ||
    fail "-platform offscreen --help ended with $status: $(cat "$work/err")"
echo "quorvane-editor's command line: all checks passed"
