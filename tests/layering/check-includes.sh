#!/usr/bin/env bash
# Includes run one way: the programs' entries (app/ for the window, cli/ for the
# terminal), then the Qt layer (gui/), then what composes the editor, then the
# feature folders, then the window's tables and rules, then document/, then
# controls/. A folder may include the headers of its own layer
# and of the layers below it, never those of a layer above. The feature folders
# share one layer, so among them includes run one way too: no two of them include
# each other, directly or round a longer loop. document/ is bytes, fields, formats
# and files: it knows nothing of the window, so it includes nothing from controls/
# either.
# A project header is included by its folder ("document/field_map.h"), so that
# every include names the layer it reaches into; system headers use angle brackets
# and are not checked.
set -euo pipefail
src=${1:?usage: $0 SRC_DIR}

rank() {
    case "$1" in
        controls) echo 0 ;;
        document) echo 1 ;;
        window) echo 2 ;;
        equipment | progress | statusbar) echo 3 ;;
        editor) echo 4 ;;
        gui) echo 5 ;;
        app | cli) echo 6 ;;
        *) return 1 ;;
    esac
}

# Includes that the ranks allow but the layers' purpose does not: "from to" pairs.
forbidden() {
    case "$1 $2" in
        "document controls") return 0 ;;
        # The terminal's program runs without Qt, and neither program is part of the other.
        "cli gui" | "cli app" | "app cli") return 0 ;;
        *) return 1 ;;
    esac
}

folder_of() {
    echo "${1%%/*}"
}

status=0
problem() {
    echo "$1" >&2
    status=1
}

# Includes between two folders of one layer: the folders each one reaches, and the
# first include that makes each edge, to name it when the edge closes a loop.
declare -A reaches=()
declare -A first_include=()

while IFS= read -r file; do
    relative=${file#"$src"/}
    from=$(folder_of "$relative")
    if ! from_rank=$(rank "$from"); then
        problem "$relative: unknown folder $from"
        continue
    fi
    while IFS= read -r included; do
        if [[ $included != */* ]]; then
            problem "$relative includes $included: a project header is included by its folder, as in folder/$included"
            continue
        fi
        to=$(folder_of "$included")
        [ "$to" = "$from" ] && continue
        if ! to_rank=$(rank "$to"); then
            problem "$relative includes $included: unknown folder $to"
        elif [ "$to_rank" -gt "$from_rank" ] || forbidden "$from" "$to"; then
            problem "$relative includes $included: $from may not include $to"
        elif [ "$to_rank" -eq "$from_rank" ] && [ -z "${first_include["$from $to"]:-}" ]; then
            first_include["$from $to"]="$relative includes $included"
            reaches["$from"]+=" $to"
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" \( -name '*.h' -o -name '*.cpp' \) | grep -v '/resources/' | sort)

# Prints the folders on a path from $1 to $2 along the edges above, breadth first;
# fails when there is none.
path_between() {
    local start=$1 goal=$2 folder next
    local -A came_from=(["$start"]=-)
    local -a queue=("$start")
    while [ ${#queue[@]} -gt 0 ]; do
        folder=${queue[0]}
        queue=("${queue[@]:1}")
        if [ "$folder" = "$goal" ]; then
            local path=$goal
            while [ "${came_from["$folder"]}" != - ]; do
                folder=${came_from["$folder"]}
                path="$folder → $path"
            done
            echo "$path"
            return 0
        fi
        for next in ${reaches["$folder"]:-}; do
            if [ -z "${came_from["$next"]:-}" ]; then
                came_from["$next"]=$folder
                queue+=("$next")
            fi
        done
    done
    return 1
}

while read -r from to; do
    [ -n "$from" ] || continue
    edge="$from $to"
    if back=$(path_between "$to" "$from"); then
        problem "${first_include["$edge"]}: a loop among the folders of one layer, $from → $back"
    fi
done < <(printf '%s\n' "${!first_include[@]}" | sort)
exit $status
