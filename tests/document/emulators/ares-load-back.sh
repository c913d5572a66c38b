#!/usr/bin/env bash
# Loads a state into ares as a player does, and saves what it then runs: ares, under
# Xvfb, runs ROM; STATE is its slot 1, F4 loads it; the file is taken away, F2 saves
# slot 1 anew, and that state is copied to OUT. Fails with a reason if ares does not
# save within the time allowed, or its next state's work RAM is not STATE's.
# usage: ares-load-back.sh ROM STATE OUT
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 ROM STATE OUT" >&2; exit 2; }
rom=$(realpath "$1") state=$(realpath "$2") out=$(realpath "$3")
source "$(dirname "$0")/xvfb-session.sh"
source "$(dirname "$0")/ares-session.sh"

start_xvfb
private_home "$session/home"
name=$(basename "${rom%.*}")
slot="$HOME/$name.bs1"
start_ares "$rom"
# The work RAM of an ares state of the test ROM starts 0x228B into the file; the ROM
# only loops, so a loaded state keeps it as it was.
loaded() {
    cmp -s -n $((0x20000)) -i $((0x228B)):$((0x228B)) "$state" "$slot"
}
# ares does not see every key press while it starts: load and save until it has.
for ((try = 0; try < 5; try++)); do
    cp "$state" "$slot"
    sleep 1
    press F4
    sleep 0.5
    rm "$slot"
    press F2
    within 50 test -s "$slot" || fail "ares saved no state"
    sleep 0.5
    ! loaded || break
done
loaded || fail "ares did not load the state: the work RAM of its next state is another"
kill "$emulator"
end_emulator 5
cp "$slot" "$out"
