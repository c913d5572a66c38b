#!/usr/bin/env bash
# The bash completion of quorvane-state, as bash calls it: commands, options, and
# the field names of the built program, quoted as the shell needs them.
# Usage: check-completion.sh COMPLETION_SCRIPT QUORVANE_STATE
set -uo pipefail
script=$(realpath "${1:?usage: $0 COMPLETION_SCRIPT QUORVANE_STATE}")
program=$(realpath "${2:?usage: $0 COMPLETION_SCRIPT QUORVANE_STATE}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$program" "$work/bin/quorvane-state"
export PATH=$work/bin:$PATH
cd "$work" || exit 1
touch slot.zst
# shellcheck source=/dev/null
source "$script"

failures=0
# expect WANTED WORD...: completing the last word, as bash keeps it (with the
# backslashes typed), COMPREPLY holds WANTED's lines, in any order.
expect() {
    local wanted=$1 got
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _quorvane_state
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort)
    if [ "$got" != "$wanted" ]; then
        echo "\"$*\": expected [$wanted], got [$got]" >&2
        failures=$((failures + 1))
    fi
}

expect "$(printf 'set\nshow')" quorvane-state s
expect "--json" quorvane-state show --j
expect "slot.zst" quorvane-state show sl
expect "--without-backup" quorvane-state set --w
expect "$(printf 'Super\\ Missile/Show\\ On=\nSuper\\ Missile=\nSuper\\ Missiles=' | sort)" \
    quorvane-state set slot.zst 'super\ m'
expect 'Max\ Missiles=' quorvane-state set slot.zst 'Max\ Mis'
expect 'Beams\ Have/Charge=' quorvane-state set slot.zst -- 'beams\ have/c'
expect "Energy=" quorvane-state set slot.zst Ener
expect "--entry" quorvane-state show --e
expect "--entry" quorvane-state diff --
expect "" quorvane-state set --entry sl
expect "Energy=" quorvane-state set --entry 'Slot\ 1' slot.zst Ener
expect "slot.zst" quorvane-state set --entry 'Slot\ 1' sl
[ "$failures" = 0 ] && echo "the completion offers what it should"
exit "$failures"
