#!/usr/bin/env bash
# The built program itself, on a state in a folder of its own: show, set, and an
# unknown name, with its output and exit status as a script sees them.
set -euo pipefail
program=${1:?usage: $0 QUORVANE_STATE}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data

fail() {
    echo "$1" >&2
    exit 1
}

# A ZSNES state: its signature, then zeros.
state=$work/slot.zst
{
    printf 'ZSNES Save State File V0.6\032'
    head -c 262117 /dev/zero
} >"$state"

"$program" set "$state" Missiles=66 'Beams Have > Charge=on' >"$work/out" ||
    fail "set failed: $(cat "$work/out")"
[ "$(cat "$work/out")" = "$state: saved" ] || fail "set said: $(cat "$work/out")"
[ "$(find "$work/data/quorvane-editor/backups" -type f -name '*.bak' | wc -l)" = 1 ] ||
    fail "no backup kept in \$XDG_DATA_HOME"
[ "$(cat "$work/data/quorvane-editor/backups"/slot.zst-*/'Original file.txt')" = "$(realpath "$state")" ] ||
    fail "the backup's note does not name the state"
"$program" set "$state" Missiles=66 >"$work/out" || fail "a set that writes nothing failed"
[ "$(find "$work/data/quorvane-editor/backups" -type f -name '*.bak' | wc -l)" = 1 ] ||
    fail "a set that writes nothing kept a backup"
[ "$(od -An -tx1 -j $((0x15D9)) -N2 "$state" | tr -d ' ')" = 4200 ] ||
    fail "Missiles is not 66 in the file"

"$program" show "$state" >"$work/shown"
grep -qx 'Ammo > Missiles: 66' "$work/shown" || fail "show: no 'Ammo > Missiles: 66'"
grep -qx 'Beams Have > Charge: on' "$work/shown" || fail "show: no 'Beams Have > Charge: on'"

# The picture: none in a ZSNES state, one in a bsnes state, one beside a state.
grep -qx 'Picture: none' "$work/shown" || fail "show: no 'Picture: none'"
status=0
"$program" picture "$state" "$work/none.png" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "picture of a state that keeps none ended with $status"
[ ! -e "$work/none.png" ] || fail "picture of a state that keeps none wrote a file"
grep -qxF "quorvane-state: $state: this kind of state keeps no picture, and none lies beside it" \
    "$work/err" || fail "picture of a state that keeps none said: $(cat "$work/err")"
bst=$(dirname "$0")/../document/emulators/fixtures/bsnes-program-slot1.bst
"$program" picture "$bst" "$work/slot.zst.png" || fail "picture of a bsnes state failed"
[ "$(od -An -tx1 -N8 "$work/slot.zst.png" | tr -d ' ')" = 89504e470d0a1a0a ] ||
    fail "picture wrote no PNG file"
"$program" show "$state" | grep -qx 'Picture: 256×240, beside the file (slot.zst.png)' ||
    fail "show: $("$program" show "$state" | grep '^Picture')"
cp "$state" "$work/before"
status=0
"$program" picture "$state" "$state" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "picture over the state itself ended with $status"
cmp -s "$state" "$work/before" || fail "picture wrote over the state itself"

status=0
"$program" set "$state" Misiles=1 2>"$work/err" || status=$?
[ "$status" = 2 ] || fail "an unknown name ended with $status"
grep -qF 'no field is named "Misiles"; the closest is "Ammo > Missiles"' "$work/err" ||
    fail "an unknown name said: $(cat "$work/err")"
cmp -s "$state" "$work/before" || fail "an unknown name changed the file"

# A state piped in, the version, and an option that no command takes.
[ "$("$program" get - Missiles 'Beams Have > Charge' <"$state")" = "66
on" ] || fail "get from standard input said: $("$program" get - Missiles <"$state" 2>&1)"
"$program" --version | grep -qxE 'quorvane-state [0-9]+\.[0-9]+\.[0-9]+' ||
    fail "--version said: $("$program" --version 2>&1)"
status=0
"$program" show --jsn "$state" >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 2 ] || fail "an unknown option ended with $status"
[ ! -s "$work/out" ] || fail "an unknown option showed: $(cat "$work/out")"
grep -qx 'Usage: quorvane-state show .*' "$work/err" || fail "an unknown option said: $(cat "$work/err")"

# Output that cannot be written is a failure, said on standard error.
if [ -w /dev/full ]; then
    for command in "show $state" "show --json $state" fields; do
        status=0
        # shellcheck disable=SC2086
        "$program" $command >/dev/full 2>"$work/err" || status=$?
        [ "$status" = 1 ] || fail "$command into a full disk ended with $status"
        grep -qF 'quorvane-state: the output could not be written' "$work/err" ||
            fail "$command into a full disk said: $(cat "$work/err")"
    done
else
    echo "skipped the full disk: /dev/full cannot be written here"
fi
echo "the program shows, sets and refuses as expected"
