#!/usr/bin/env bash
# Includes run one way: the program's entry, then the window's Qt layer, then what
# composes the editor, then the feature folders, then document/, then controls/.
# A folder may include the headers of its own layer and of the layers below it,
# never those of a layer above (the feature folders share one layer: bosses use
# the equipment's flag rule).
set -euo pipefail
src=${1:?usage: $0 SRC_DIR}

rank() {
    case "$1" in
        controls) echo 0 ;;
        document) echo 1 ;;
        equipment | progress | statusbar | window) echo 2 ;;
        editor) echo 3 ;;
        window/qt) echo 4 ;;
        app) echo 5 ;;
        *) echo "unknown folder: $1" >&2; exit 2 ;;
    esac
}

folder_of() {
    case "$1" in
        window/qt/*) echo window/qt ;;
        *) echo "${1%%/*}" ;;
    esac
}

status=0
while IFS= read -r file; do
    relative=${file#"$src"/}
    from=$(folder_of "$relative")
    from_rank=$(rank "$from")
    while IFS= read -r included; do
        to=$(folder_of "$included")
        if [ "$to" != "$from" ] && [ "$(rank "$to")" -gt "$from_rank" ]; then
            echo "$relative includes $included: $from may not include $to" >&2
            status=1
        fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" -name '*.h' -o -name '*.cpp' | grep -v '/resources/')
exit $status
