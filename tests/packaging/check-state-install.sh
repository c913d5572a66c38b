#!/usr/bin/env bash
# The terminal's program installs with its manual page and bash completion, in a
# build with the window and in one without it.
# Usage: check-state-install.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

source_dir=$1
build_dir=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

expected='bin/quorvane-state
share/bash-completion/completions/quorvane-state
share/man/man1/quorvane-state.1.gz'

cmake --install "$build_dir" --prefix "$work/prefix" --component quorvane-state >/dev/null
installed=$(cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$installed" = "$expected" ] || fail "the program's files are: $installed"
gzip -dc "$work/prefix/share/man/man1/quorvane-state.1.gz" | cmp -s - "$source_dir/packaging/quorvane-state.1" ||
    fail "the installed manual page is not packaging/quorvane-state.1"
cmp -s "$work/prefix/share/bash-completion/completions/quorvane-state" \
    "$source_dir/packaging/quorvane-state.bash-completion" ||
    fail "the installed completion is not packaging/quorvane-state.bash-completion"

# A build without the window installs the same files: its install scripts, as
# configured, name each of them in the program's component.
cmake -S "$source_dir" -B "$work/no-gui" -DQUORVANE_BUILD_GUI=OFF -DQUORVANE_BUILD_TESTS=OFF \
    >"$work/configure.log" 2>&1 || fail "a build without the window does not configure: $(cat "$work/configure.log")"
scripts=$(find "$work/no-gui" -name cmake_install.cmake -print0 | xargs -0 cat)
for file in quorvane-state.1.gz quorvane-state.bash-completion bin/quorvane-state; do
    grep -A3 'CMAKE_INSTALL_COMPONENT STREQUAL "quorvane-state"' <<<"$scripts" | grep -qF "$file" ||
        fail "a build without the window does not install $file"
done
echo "the program installs with its manual page and completion, with or without the window"
