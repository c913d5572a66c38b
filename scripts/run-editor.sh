#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it. Arguments go to the
# editor. The build's output is kept in build/logs/build-editor.log.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-dependencies.sh editor
mkdir -p build/logs
log=build/logs/build-editor.log
echo "build: the editor, in build/release"
if ! { cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_TESTS=OFF &&
    cmake --build build/release -j"$(nproc)"; } >"$log" 2>&1; then
    echo "build: failed; its output is in $log" >&2
    tail -n 30 "$log" >&2
    exit 1
fi
exec build/release/bin/quorvane-editor "$@"
