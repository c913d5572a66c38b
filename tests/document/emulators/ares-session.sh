# Starting ares on a ROM under the session's Xvfb (xvfb-session.sh), for the scripts
# that save and load its states with its keys.

# ares reads settings.bml from the folder it starts in: no sound (it would wait for
# PulseAudio), the Xlib keyboard (its default one does not see synthetic keys),
# input when unfocused, its own files in the private home, and hotkeys on keys of
# keyboard 1 (Escape is 0, F1 is 1, ...): F2 saves a state, F4 loads one. Slot 1,
# the first, is the file <ROM name>.bs1 next to the ROM.
# Starts ares in `$HOME` on a copy of ROM there, and waits until the game runs:
# ares shows its window before it loads the game, and names it after the game then.
start_ares() {
    local rom=$1
    cat >"$HOME/settings.bml" <<SETTINGS
Audio
  Driver: None
  Mute: true
Input
  Driver: Xlib
  Defocus: Allow
Paths
  Home: $HOME/
Hotkey
  SaveState: 1/0/2
  LoadState: 1/0/4
SETTINGS
    cp "$rom" "$HOME/"
    cd "$HOME"
    start_emulator ares --system "Super Famicom" "$HOME/$(basename "$rom")"
    find_window
    within 200 xdotool search --onlyvisible --pid "$emulator" --name "^$(basename "${rom%.*}")\$" \
        >/dev/null || fail "ares did not run the ROM within 20 s"
}
