#!/usr/bin/env bash
# The bash completion of quorvane-state, as bash runs it: the function that
# `complete -p` names is called with COMP_WORDS, COMP_CWORD, COMP_LINE and
# COMP_POINT set, and what it leaves in COMPREPLY is put on the line as readline
# puts it, quoted as a file name where the function asked for file names, a folder
# ended with "/". It runs on a tree of folders with spaces, brackets, parentheses,
# quotes and accents in their names, and on a file of several states.
# Usage: check-completion.sh COMPLETION_SCRIPT QUORVANE_STATE ARCHIVE_OF_STATES
set -uo pipefail
usage="usage: $0 COMPLETION_SCRIPT QUORVANE_STATE ARCHIVE_OF_STATES"
script=$(realpath "${1:?$usage}")
program=$(realpath "${2:?$usage}")
archive=$(realpath "${3:?$usage}")
# Readline quotes an accent as it stands in a UTF-8 locale.
export LC_ALL=C.UTF-8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$program" "$work/bin/quorvane-state"
export PATH=$work/bin:$PATH
cd "$work" || exit 1
touch slot.zst
mkdir -p "RetroArch/states/Snes9x 2010" "RetroArch/states/bsnes 115" "é [1]"
touch "RetroArch/states/Snes9x 2010/Quorvane (Europe).state"
touch "RetroArch/states/Snes9x 2010/it's \"quoted\".state"
touch "é [1]/café.zst"
cp "$archive" "RetroArch/states/bsnes 115/game & more.bsz"
# shellcheck source=/dev/null
source "$script"

failures=0
fail() {
    echo "$*" >&2
    failures=$((failures + 1))
}

registered=$(complete -p quorvane-state)
[[ $registered == "complete -F _quorvane_state quorvane-state" ]] ||
    fail "registered as [$registered]"
function=${registered#complete -F }
function=${function%% *}

# The options the function gives its completion; outside a completion compopt
# cannot, so it is taken at its word here.
declare -a given=()
compopt() {
    local option
    while [ $# -gt 0 ]; do
        case $1 in
            -o) given+=("$2") && shift ;;
        esac
        shift
    done
}

has_option() {
    local option
    for option in "${given[@]}"; do
        [ "$option" = "$1" ] && return 0
    done
    return 1
}

# What readline puts on the line for each candidate: quoted as a file name where
# the function asked for file names, "/" after a folder, and a space after a word
# that ends there (shown here as "␣") where there is a single candidate.
inserted() {
    local candidate text
    for candidate in "${COMPREPLY[@]}"; do
        text=$candidate
        if has_option filenames; then
            text=$(printf '%q' "$candidate")
            if [ -d "${candidate/#\~\//$HOME/}" ]; then
                text+=/
            fi
        fi
        if [ "${#COMPREPLY[@]}" = 1 ] && [[ $text != */ ]] && ! has_option nospace; then
            text+=␣
        fi
        printf '%s\n' "$text"
    done | sort
}

# expect_at AT WANTED WORD...: completing word AT, as typed (with its backslashes
# and quotes), the line ends up with WANTED's lines, in any order.
expect_at() {
    local at=$1 wanted=$2 got
    shift 2
    COMP_WORDS=("$@")
    COMP_CWORD=$at
    COMP_LINE="$*"
    local before="${COMP_WORDS[*]:0:at + 1}"
    COMP_POINT=${#before}
    COMPREPLY=()
    given=()
    "$function" quorvane-state "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    got=$(inserted)
    wanted=$(printf '%s\n' "$wanted" | sort)
    if [ "$got" != "$wanted" ]; then
        fail "\"$*\" at word $at: expected [$wanted], got [$got]"
    fi
}

# expect WANTED WORD...: completing the last word.
expect() {
    local wanted=$1
    shift
    expect_at "$(($# - 1))" "$wanted" "$@"
}

expect "$(printf 'set\nshow')" quorvane-state s
expect "--json␣" quorvane-state show --j
expect "get␣" quorvane-state g
expect "restore␣" quorvane-state res
expect "--panel␣" quorvane-state copy --p
expect "--dry-run␣" quorvane-state restore --d
expect "--json␣" quorvane-state fields --
expect "picture␣" quorvane-state p
expect "--entry␣" quorvane-state picture --e
expect "slot.zst␣" quorvane-state picture sl
expect "slot.zst␣" quorvane-state show sl
expect "--without-backup␣" quorvane-state set --w
expect "--save-over-changes␣" quorvane-state set --s
expect "--retroarch␣" quorvane-state show --r
expect "--retroarch␣" quorvane-state diff slot.zst --r
expect "--retroarch␣" quorvane-state set --without-backup --r

# Field names: full names and the labels no other field has, quoted, "=" and no space.
expect 'Energy=' quorvane-state set --retroarch Ener
expect 'Energy=' quorvane-state set --save-over-changes --retroarch=55400 Ener
expect 'Energy=' quorvane-state set slot.zst Ener
expect 'Max\ Missiles=' quorvane-state set slot.zst 'Max\ Mis'
expect 'Max\ Missiles␣' quorvane-state get slot.zst 'Max\ Mis'
expect 'Max\ Missiles␣' quorvane-state copy slot.zst slot.zst --only 'Max\ Mis'
expect 'Max\ Missiles=' quorvane-state set slot.zst "'max mis"
expect "$(printf '%s\n' 'Beams\ Have\ \>\ Charge=' 'Beams\ Have\ \>\ Ice=' \
    'Beams\ Have\ \>\ Wave=' 'Beams\ Have\ \>\ Spazer=' 'Beams\ Have\ \>\ Plasma=')" \
    quorvane-state set slot.zst -- 'beams\ have'
expect 'Beams\ Have\ \>\ Charge=' quorvane-state set slot.zst -- 'beams\ have\ \>\ c'
expect 'Beams\ Have\ \>\ Charge=' quorvane-state set slot.zst -- '"Beams Have > Ch'
expect "$(printf '%s\n' 'Super\ Missile\ \>\ Show\ On=' 'Super\ Missile=' 'Super\ Missiles=')" \
    quorvane-state set slot.zst -- 'super\ m'
expect 'Time\ Played\ \>\ Hours=' quorvane-state set slot.zst -- 'Time\ Played\ \>\ H'
expect 'Brinstar\ \>\ Killed\ Kraid/Destroy\ Green\ Gem=' quorvane-state set slot.zst -- 'Brinstar\ \>\ Killed\ K'

# Files and folders: quoted as bash quotes them, a folder with "/" and no space, so
# that Tab walks down.
expect 'RetroArch/' quorvane-state show Retro
expect 'RetroArch/states/' quorvane-state show RetroArch/
expect "$(printf '%s\n' 'RetroArch/states/Snes9x\ 2010/' 'RetroArch/states/bsnes\ 115/')" \
    quorvane-state show RetroArch/states/
expect 'RetroArch/states/Snes9x\ 2010/' quorvane-state show 'RetroArch/states/Sn'
expect "$(printf '%s\n' 'RetroArch/states/Snes9x\ 2010/Quorvane\ \(Europe\).state' \
    "RetroArch/states/Snes9x\\ 2010/it\\'s\\ \\\"quoted\\\".state")" \
    quorvane-state show 'RetroArch/states/Snes9x\ 2010/'
expect 'RetroArch/states/Snes9x\ 2010/Quorvane\ \(Europe\).state␣' \
    quorvane-state diff slot.zst 'RetroArch/states/Snes9x\ 2010/Q'
expect 'RetroArch/states/Snes9x\ 2010/Quorvane\ \(Europe\).state␣' \
    quorvane-state show '"RetroArch/states/Snes9x 2010/Q'
expect "RetroArch/states/Snes9x\\ 2010/it\\'s\\ \\\"quoted\\\".state␣" \
    quorvane-state show "RetroArch/states/Snes9x\\ 2010/it\\'"
expect 'é\ \[1\]/' quorvane-state show é
expect 'é\ \[1\]/café.zst␣' quorvane-state show 'é\ \[1\]/c'
expect 'RetroArch/states/bsnes\ 115/game\ \&\ more.bsz␣' \
    quorvane-state show 'RetroArch/states/bsnes\ 115/g'
# Before "--", set takes a further file as well as a field.
expect "$(printf '%s\n' 'RetroArch/' 'Reserve\ Tank=' 'Reserve\ Tank\ On=')" \
    quorvane-state set slot.zst Re

# --entry: the states of the file it names a state of, before or after it.
bsz='RetroArch/states/bsnes\ 115/game\ \&\ more.bsz'
states=$(quorvane-state __states "RetroArch/states/bsnes 115/game & more.bsz")
[ -n "$states" ] || fail "__states lists no state of the archive"
while IFS= read -r state; do
    [[ $state == *[[:cntrl:]]* ]] && fail "a control character in [$state]"
done <<<"$states"
# Each state as the line gets it: quoted, and a space after the only one.
quoted() {
    local state count
    count=$(grep -ci "^$1" <<<"$states")
    grep -i "^$1" <<<"$states" | while IFS= read -r state; do
        printf '%q%s\n' "$state" "$([ "$count" = 1 ] && echo ␣)"
    done
}
expect "$(quoted '')" quorvane-state show "$bsz" --entry ''
[ "$(quoted 'Slot')" = "$(printf '%s\n' 'Slot\ 2' 'Slot\ 1')" ] ||
    fail "the archive's states: [$states]"
expect "$(quoted 'Slot 1')" quorvane-state show "$bsz" --entry 'Slot\ 1'
expect_at 3 "$(quoted 'Slot 1')" quorvane-state set --entry '"Slot 1' "$bsz" Missiles=1
expect_at 3 "$(quoted 'slot')" quorvane-state diff --entry 'slot' "$bsz" slot.zst
expect "" quorvane-state set --entry sl
expect 'Energy=' quorvane-state set --entry 'Slot\ 1' slot.zst Ener
expect "slot.zst␣" quorvane-state set --entry 'Slot\ 1' sl
[ -z "$(quorvane-state __states slot.zst)" ] || fail "__states lists states of a plain file"

[ "$failures" = 0 ] && echo "the completion offers what it should"
exit "$failures"
