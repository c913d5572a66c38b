#!/usr/bin/env bash
# Loads a state into mednafen as a player does, and saves what it then runs to
# another slot: mednafen, under Xvfb, runs ROM with MODULE; STATE is in its slot 0,
# F7 loads it; 1 chooses slot 1, F5 saves it there, and the saved state is copied to
# OUT. Fails with a reason if mednafen reports that it did not load the state, or
# does not save within the time allowed.
# usage: mednafen-load-back.sh ROM MODULE STATE OUT
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 ROM MODULE STATE OUT" >&2; exit 2; }
rom=$1 module=$2 state=$3 out=$4
source "$(dirname "$0")/xvfb-session.sh"

start_xvfb
private_home "$session/home"
# mednafen names a cartridge's states after its file and a hash of the game that
# each module makes its own way; the states here are named after the file alone.
mcs="$HOME/.mednafen/mcs"
mkdir -p "$mcs"
name=$(basename "${rom%.*}")
cp "$state" "$mcs/$name.mc0"

# It draws without OpenGL, which an X server without Mesa's drivers does not offer.
start_emulator /usr/games/mednafen -sound 0 -video.driver softfb -force_module "$module" \
    -filesys.fname_state %f.%X "$rom"
find_window
# mednafen reads its keys only once the game runs, which may take a while after its
# window shows: a second F7 loads the same state again if the first was seen.
sleep 1
press F7
sleep 1
press F7
sleep 0.5
press 1
press F5
within 100 test -s "$mcs/$name.mc1" ||
    fail "mednafen saved no state in slot 1: $(grep -i -E "state|error" "$session/emulator.log")"
press Escape
end_emulator 5
if grep -q "load error" "$session/emulator.log"; then
    fail "mednafen did not load the state: $(grep "load error" "$session/emulator.log")"
fi
cp "$mcs/$name.mc1" "$out"
