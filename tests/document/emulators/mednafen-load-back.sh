#!/usr/bin/env bash
# Loads a state into mednafen as a player does, and saves what it then runs to
# another slot: mednafen, under Xvfb, runs ROM with MODULE; STATE is in its slot 0,
# F7 loads it; 1 chooses slot 1, F5 saves it there, and the saved state is copied to
# OUT. Fails with a reason if mednafen does not save within the time allowed.
# usage: mednafen-load-back.sh ROM MODULE STATE OUT
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 ROM MODULE STATE OUT" >&2; exit 2; }
rom=$1 module=$2 state=$3 out=$4
source "$(dirname "$0")/xvfb-session.sh"

start_xvfb
private_home "$session/home"
# mednafen finds a cartridge's states by its file name and the MD5 of its bytes.
mcs="$HOME/.mednafen/mcs"
mkdir -p "$mcs"
name=$(basename "${rom%.*}")
cp "$state" "$mcs/$name.$(md5sum <"$rom" | cut -c1-32).mc0"

start_emulator /usr/games/mednafen -sound 0 -force_module "$module" "$rom"
find_window
sleep 0.5
press F7
sleep 0.5
press 1
press F5
within 100 compgen -G "$mcs/*.mc1" >/dev/null || fail "mednafen saved no state in slot 1: $(tail -n 5 "$session/emulator.log")"
press Escape
end_emulator 5
cp "$mcs/"*.mc1 "$out"
grep -i -E "state|error" "$session/emulator.log" || true
