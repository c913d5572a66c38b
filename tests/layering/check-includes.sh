#!/usr/bin/env bash
# Includes run one way, downward, along the list of layers in SRC_DIR/layers.txt,
# which CMake links the libraries from too: a folder may include the headers of its
# own folder, of the folders that the list puts right below it, and of everything
# those may include, never any other. So the feature folders, which share a layer,
# include each other one way only, as the list says, and document/, which is bytes,
# fields, formats and files, includes nothing from controls/.
# A project header is included by its folder ("document/field_map.h"), so that every
# include names the layer it reaches into. An include in angle brackets is a project
# header too where it starts with a folder of the project or names a file under
# SRC_DIR (<editor/editor.h>); the system's headers are not checked.
set -euo pipefail
src=${1:?usage: $0 SRC_DIR}
layers=$src/layers.txt

status=0
problem() {
    echo "$1" >&2
    status=1
}

[ -f "$layers" ] || {
    echo "$layers: no list of the layers" >&2
    exit 1
}

# The folders right below each folder, as the list names them.
declare -A below=()
while IFS= read -r line; do
    line=${line%%#*}
    [[ $line = *[![:space:]]* ]] || continue
    if [[ $line != *:* ]]; then
        problem "$layers: \"$line\" names no folder before a colon"
        continue
    fi
    folder=${line%%:*}
    folder=${folder//[[:space:]]/}
    below["$folder"]=${line#*:}
done <"$layers"

# Every folder that each folder may include, down to the bottom of the list.
declare -A may_include=()
declare -A visiting=()
gather() {
    local folder=$1 next
    [ -n "${may_include["$folder"]+set}" ] && return 0
    visiting["$folder"]=1
    local reached=" "
    for next in ${below["$folder"]}; do
        if [ -z "${below["$next"]+set}" ]; then
            problem "$layers: $folder is listed above $next, an unknown folder"
        elif [ -n "${visiting["$next"]:-}" ]; then
            problem "$layers: $folder is listed above $next, which is listed above $folder"
        else
            gather "$next"
            reached+="$next ${may_include["$next"]} "
        fi
    done
    unset 'visiting[$folder]'
    may_include["$folder"]=$reached
}
for folder in "${!below[@]}"; do
    gather "$folder"
done

folder_of() {
    echo "${1%%/*}"
}

# Whether an include in angle brackets names a header of the project.
is_project_header() {
    local first
    first=$(folder_of "$1")
    [[ $1 = */* && (-n ${below["$first"]+set} || -d $src/$first) ]] || [ -f "$src/$1" ]
}

# Includes between two folders, and the first include that makes each such edge, to
# name it when the edges close a loop.
declare -A reaches=()
declare -A first_include=()

while IFS= read -r file; do
    relative=${file#"$src"/}
    from=$(folder_of "$relative")
    if [ -z "${below["$from"]+set}" ]; then
        problem "$relative: unknown folder $from"
        continue
    fi
    while IFS= read -r include; do
        included=${include:1}
        if [ "${include:0:1}" = '<' ]; then
            is_project_header "$included" || continue
            shown="<$included>"
        else
            shown=$included
        fi
        if [[ $included != */* ]]; then
            problem "$relative includes $shown: a project header is included by its folder, as in folder/$included"
            continue
        fi
        to=$(folder_of "$included")
        [ "$to" = "$from" ] && continue
        if [ -z "${below["$to"]+set}" ]; then
            problem "$relative includes $shown: unknown folder $to"
            continue
        fi
        if [[ ${may_include["$from"]} != *" $to "* ]]; then
            problem "$relative includes $shown: $from may not include $to"
        fi
        if [ -z "${first_include["$from $to"]:-}" ]; then
            first_include["$from $to"]="$relative includes $shown"
            reaches["$from"]+=" $to"
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*\(["<]\)\([^">]*\)[">].*/\1\2/p' "$file")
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

# An include that the list does not allow may close a loop with the includes that it
# does allow; the loop shows what the include would tie together.
while read -r from to; do
    [ -n "$from" ] || continue
    [[ ${may_include["$from"]} = *" $to "* ]] && continue
    edge="$from $to"
    if back=$(path_between "$to" "$from"); then
        problem "${first_include["$edge"]}: a loop among the folders, $from → $back"
    fi
done < <(printf '%s\n' "${!first_include[@]}" | sort)
exit $status
