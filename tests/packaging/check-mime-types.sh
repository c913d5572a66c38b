#!/usr/bin/env bash
# Asks GLib, as a file manager does, for the type of each emulator's save state and
# of the files that share their names: first from a MIME database of the system's
# own MIME files, then from one that holds the package's MIME file beside them, as
# after installing the package; both are built in data folders of the test's own.
# Fails when a state does not get its emulator's type or another file loses its own.
# Besides states of its own it types the read and write tests' states of every
# format, which WRITE_STATES writes into a folder.
# Usage: check-mime-types.sh MIME_FILE WRITE_STATES
set -euo pipefail

mime_file=${1:?usage: $0 MIME_FILE WRITE_STATES}
write_states=${2:?usage: $0 MIME_FILE WRITE_STATES}
[ -f "$mime_file" ] || { echo "FAIL: no MIME file at $mime_file: build the package's files first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=$work/files
mkdir -p "$files"

# 4 KiB that are neither text nor anything's signature follow each header.
filler=$work/filler
for _ in $(seq 16); do printf '%b' "$(printf '\\x%02x' $(seq 0 255))"; done >"$filler"

# state NAME HEADER [gzip]: HEADER (printf escapes) and the filler, gzip-compressed
# as the emulator does when asked.
state() {
    local name=$1 header=$2 compress=${3:-}
    { printf '%b' "$header"; cat "$filler"; } >"$work/raw"
    if [ "$compress" = gzip ]; then
        gzip -9n <"$work/raw" >"$files/$name"
    else
        mv "$work/raw" "$files/$name"
    fi
}

zsnes='ZSNES Save State File V0.6\x1a\x3c'
snes9x='#!s9xsnp:0012\n'
rastate='RASTATE\x01MEM \x00\x00\x02\x00'
rzip='#RZIPv\x01#\x00\x00\x02\x00'
bsnes='BST1\x1b\x00\x00\x00'
mednafen='MDFNSVST\x00\x00\x00\x00\x00\x00\x00\x00\x00\x29\x10\x00'
ares='BST1\x01125\x00'
bst='\x00\x00\x22\x5a\x10\x00\x00\x00'
mesen='MSS\x01\x01\x02\x00\x04\x00\x00\x00'
zip='PK\x03\x04\x14\x00\x00\x00\x00\x00'

# name | header | compression | the type it must have
table="
game.zst|$zsnes||application/x-zsnes-state
game.zs1|$zsnes||application/x-zsnes-state
game.ZS9|$zsnes||application/x-zsnes-state
game.000|$snes9x|gzip|application/x-snes9x-state
game.009|$snes9x||application/x-snes9x-state
game.oops|#!snes9x:0011\n|gzip|application/x-snes9x-state
game.frz|$snes9x||application/x-snes9x-state
game.state|$rzip||application/x-retroarch-state
game.state1|$rastate||application/x-retroarch-state
game.State12|$bsnes||application/x-retroarch-state
game.state.auto|$snes9x||application/x-retroarch-state
game.mc0|$mednafen|gzip|application/x-mednafen-state
game.mc9|$mednafen||application/x-mednafen-state
game.bs1|$ares||application/x-ares-state
game.bs9|$ares||application/x-ares-state
zsnes-state|$zsnes||application/x-zsnes-state
snes9x-state|$snes9x||application/x-snes9x-state
retroarch-state|$rastate||application/x-retroarch-state
mednafen-state|$mednafen||application/x-mednafen-state
ares-state|$ares||application/x-ares-state
game.bst|$bst||application/x-bsnes-state
Slot 1.bst|$bst||application/x-bsnes-state
bsnes-state|$bst||application/x-bsnes-state
quest_1.mss|$mesen||application/x-mesen-state
mesen-state|$mesen||application/x-mesen-state
game.bsz|$zip||application/x-bsnes-state-archive
GAME.BSZ|$zip||application/x-bsnes-state-archive
archive.zip|$zip||application/zip
"
expected=()
while IFS='|' read -r name header compress type; do
    [ -n "$name" ] || continue
    state "$name" "$header" "$compress"
    expected+=("$name|$type")
done <<<"$table"

# Real archives that share a name with the states keep their own types.
printf 'Not a save state: a note packed as people pack files.\n' >"$work/note.txt"
zstd -q -o "$files/archive.zst" "$work/note.txt"
gzip -9n <"$work/note.txt" >"$files/archive.gz"
expected+=("archive.zst|application/zstd" "archive.gz|application/gzip")

# Each of those states, as made and as the editor saved it, has its emulator's name.
mkdir "$work/formats"
"$write_states" "$work/formats" >/dev/null || { echo "FAIL: $write_states failed" >&2; exit 1; }
for path in "$work"/formats/*; do
    name=$(basename "$path")
    case $name in
        *.ram) continue ;;
        *.before) name=before-${name%.before} ;;
    esac
    case $name in
        *.00[0-9] | *.frz | *.oops) type=application/x-snes9x-state ;;
        *.state | *.state[1-9] | *.state.auto) type=application/x-retroarch-state ;;
        *.mc[0-9]) type=application/x-mednafen-state ;;
        *.bs[1-9]) type=application/x-ares-state ;;
        *.bst) type=application/x-bsnes-state ;;
        *.mss) type=application/x-mesen-state ;;
        *) echo "FAIL: no type known for $name" >&2; exit 1 ;;
    esac
    cp "$path" "$files/$name"
    expected+=("$name|$type")
done

# database FOLDER [MIME_FILE]: the system's MIME files, less the package's own where
# it is installed, and MIME_FILE, in FOLDER/mime, with the database built from them.
database() {
    local folder=$1 packages=$1/mime/packages messages
    mkdir -p "$packages"
    for system in /usr/share/mime/packages/*.xml; do
        [ "$(basename "$system")" = "$(basename "$mime_file")" ] || cp "$system" "$packages/"
    done
    [ -z "${2:-}" ] || cp "$2" "$packages/"
    messages=$(XDG_DATA_DIRS=$folder update-mime-database "$folder/mime" 2>&1) || {
        echo "$messages" >&2
        echo "FAIL: update-mime-database rejects the MIME files in $packages" >&2
        exit 1
    }
    [ -z "$messages" ] || {
        echo "$messages" >&2
        echo "FAIL: update-mime-database warns about the MIME files in $packages" >&2
        exit 1
    }
}
database "$work/without"
database "$work/with" "$mime_file"

# GLib's answer for every file, as "NAME<tab>TYPE" lines, from the database in DATA
# alone, the user's own left out, through the local files' backend only, so that no
# desktop service is asked.
content_types() {
    XDG_DATA_DIRS=$1 XDG_DATA_HOME=$work/nowhere GIO_USE_VFS=local \
        gio info -a standard::content-type "$files"/* |
        awk '/^local path: / { sub(/^local path: .*\//, ""); name = $0 }
             /^  standard::content-type: / { print name "\t" $2 }'
}
declare -A before after
while IFS=$'\t' read -r name type; do before[$name]=$type; done < <(content_types "$work/without")
while IFS=$'\t' read -r name type; do after[$name]=$type; done < <(content_types "$work/with")

status=0
printf '%-40s %-30s %s\n' file before after
for entry in "${expected[@]}"; do
    name=${entry%%|*}
    want=${entry#*|}
    printf '%-40s %-30s %s\n' "$name" "${before[$name]:-?}" "${after[$name]:-?}"
    if [ "${after[$name]:-}" != "$want" ]; then
        echo "FAIL: $name is ${after[$name]:-of no type}, not $want" >&2
        status=1
    fi
done
exit $status
