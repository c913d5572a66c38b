# Functions for driving a desktop emulator under Xvfb with its keyboard, as a player
# does; sourced by the scripts that make states with mednafen and ares. Every wait is
# bounded, and the processes started here are ended by their ids when the session
# ends. Sets `session` to a temporary folder that is removed at the end.

session=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-emulator.XXXXXX")
started=()

end_session() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${started[@]}"; do
        { wait "$pid" || true; } 2>/dev/null
    done
    rm -rf "$session"
}
trap end_session EXIT

fail() {
    echo "$*" >&2
    exit 1
}

# Waits at most $1 tenths of a second for the command after it to succeed.
within() {
    local tenths=$1
    shift
    for ((i = 0; i < tenths; i++)); do
        if "$@" 2>/dev/null; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Starts an X server on a display nobody uses and sets DISPLAY to it.
start_xvfb() {
    Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$session/display" \
        >"$session/xvfb.log" 2>&1 &
    started+=($!)
    within 100 test -s "$session/display" || fail "Xvfb did not start: $(cat "$session/xvfb.log")"
    export DISPLAY=":$(head -n 1 "$session/display")"
}

# Keeps an emulator's own files (settings, caches, what it creates in the user's
# home) in `home`, a folder of the session.
private_home() {
    export HOME="$1" XDG_DATA_HOME="$1/data" XDG_CONFIG_HOME="$1/config" \
        XDG_CACHE_HOME="$1/cache"
    mkdir -p "$HOME"
}

# Starts the command after it in the background; sets `emulator` to its id.
start_emulator() {
    "$@" >"$session/emulator.log" 2>&1 &
    emulator=$!
    started+=("$emulator")
}

# Sets `window` to the emulator's window, once it shows, and gives it the focus.
find_window() {
    window=""
    for ((i = 0; i < 200; i++)); do
        kill -0 "$emulator" 2>/dev/null || fail "the emulator ended: $(tail -n 5 "$session/emulator.log")"
        window=$(xdotool search --onlyvisible --pid "$emulator" 2>/dev/null | tail -n 1) || true
        [ -z "$window" ] || break
        sleep 0.1
    done
    [ -n "$window" ] || fail "the emulator showed no window within 20 s"
    xdotool windowfocus --sync "$window"
}

# Holds a key down long enough for an emulator that polls the keyboard to see it.
press() {
    xdotool keydown "$1"
    sleep 0.3
    xdotool keyup "$1"
}

# Waits at most $1 seconds for the emulator to end, then ends it.
end_emulator() {
    within $(($1 * 10)) sh -c "! kill -0 $emulator" || kill "$emulator" 2>/dev/null || true
    { wait "$emulator" || true; } 2>/dev/null
}
