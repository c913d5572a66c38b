#!/usr/bin/env bash
# Feeds the include check small source trees, each the layered tree below with one
# mistake planted, and expects it to pass the clean tree and to fail each mistake with
# a message naming the file and the include. Each tree has the project's own list of
# layers, the one that CMake links the libraries from.
set -euo pipefail
check=${1:?usage: $0 CHECK_INCLUDES_SCRIPT LAYERS_FILE}
layers=${2:?usage: $0 CHECK_INCLUDES_SCRIPT LAYERS_FILE}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes the file $2 under the tree $1, including each header that follows: in angle
# brackets where it is written in them, in double quotes otherwise.
plant() {
    local tree=$1 file=$2 header
    shift 2
    mkdir -p "$(dirname "$tree/$file")"
    for header in "$@"; do
        if [[ $header = \<* ]]; then
            echo "#include $header"
        else
            echo "#include \"$header\""
        fi
    done >>"$tree/$file"
}

# Every layer, a subfolder of document/, system headers, a project header in angle
# brackets, and one feature folder including another one way.
clean_tree() {
    local tree=$1
    mkdir -p "$tree"
    cp "$layers" "$tree/layers.txt"
    plant "$tree" controls/box.h
    plant "$tree" controls/box.cpp controls/box.h
    plant "$tree" document/field.h
    plant "$tree" document/containers/zip.cpp document/field.h
    plant "$tree" window/rules.h document/field.h controls/box.h
    plant "$tree" equipment/flags.h window/rules.h
    plant "$tree" progress/bosses.h equipment/flags.h
    plant "$tree" statusbar/bar.h document/field.h
    plant "$tree" window/tables.h controls/box.h
    plant "$tree" editor/editor.h window/tables.h progress/bosses.h statusbar/bar.h
    plant "$tree" gui/main_window.h editor/editor.h
    plant "$tree" app/main.cpp gui/main_window.h
    plant "$tree" cli/main.cpp editor/editor.h
    echo '#include <cstdint>' >>"$tree/app/main.cpp"
    plant "$tree" statusbar/bar.cpp "<sys/stat.h>" "<QtWidgets/QWidget>" "<window/rules.h>"
    plant "$tree" resources/help/page.h nowhere.h
}

# name | plantings (file:header, separated by spaces) | expected status | expected message
cases=(
    "clean tree||0|"
    "two feature folders include each other|equipment/flags.cpp:progress/bosses.h|1|equipment/flags.cpp includes progress/bosses.h: a loop among the folders, equipment → progress → equipment"
    "three feature folders include round a loop|equipment/flags.cpp:statusbar/bar.h statusbar/bar.cpp:progress/bosses.h|1|statusbar/bar.cpp includes progress/bosses.h: a loop among the folders, statusbar → progress → equipment → statusbar"
    "the status bar includes the equipment, which CMake does not link it to|statusbar/bar.cpp:equipment/flags.h|1|statusbar/bar.cpp includes equipment/flags.h: statusbar may not include equipment"
    "the equipment includes the bosses, which the list puts above it|equipment/flags.cpp:progress/bosses.h|1|equipment/flags.cpp includes progress/bosses.h: equipment may not include progress"
    "an include of an unknown folder|document/field.cpp:network/socket.h|1|document/field.cpp includes network/socket.h: unknown folder network"
    "a file in an unknown folder|network/socket.cpp:document/field.h|1|network/socket.cpp: unknown folder network"
    "an include without its folder|editor/editor.cpp:editor.h|1|editor/editor.cpp includes editor.h: a project header is included by its folder"
    "document/ includes the editor|document/field.cpp:editor/editor.h|1|document/field.cpp includes editor/editor.h: document may not include editor"
    "document/ includes the editor in angle brackets|document/field.cpp:<editor/editor.h>|1|document/field.cpp includes <editor/editor.h>: document may not include editor"
    "document/ includes the controls|document/field.cpp:controls/box.h|1|document/field.cpp includes controls/box.h: document may not include controls"
    "the window's rules include a feature folder|window/rules.cpp:equipment/flags.h|1|window/rules.cpp includes equipment/flags.h: window may not include equipment"
    "the Qt layer inside the window's folder|window/qt/view.cpp:gui/main_window.h|1|window/qt/view.cpp includes gui/main_window.h: window may not include gui"
    "the terminal's program includes the Qt layer|cli/main.cpp:gui/main_window.h|1|cli/main.cpp includes gui/main_window.h: cli may not include gui"
    "the window's program includes the terminal's|app/main.cpp:cli/session.h|1|app/main.cpp includes cli/session.h: app may not include cli"
)

failures=0
number=0
for row in "${cases[@]}"; do
    IFS='|' read -r name plantings expected_status expected_message <<<"$row"
    number=$((number + 1))
    tree=$work/$number
    clean_tree "$tree"
    for planting in $plantings; do
        plant "$tree" "${planting%%:*}" "${planting#*:}"
    done
    actual_status=0
    "$check" "$tree" 2>"$work/messages" || actual_status=$?
    if [ "$actual_status" != "$expected_status" ]; then
        echo "$name: the check ended with $actual_status, expected $expected_status; it said:" >&2
        cat "$work/messages" >&2
        failures=$((failures + 1))
    elif [ -n "$expected_message" ] && ! grep -qF "$expected_message" "$work/messages"; then
        echo "$name: expected the message \"$expected_message\"; the check said:" >&2
        cat "$work/messages" >&2
        failures=$((failures + 1))
    elif [ -z "$expected_message" ] && [ -s "$work/messages" ]; then
        echo "$name: expected no message; the check said:" >&2
        cat "$work/messages" >&2
        failures=$((failures + 1))
    fi
done
echo "$((number - failures)) of $number trees checked as expected"
[ "$failures" -eq 0 ]
