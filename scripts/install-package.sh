#!/usr/bin/env bash
# Builds the editor's Debian package and installs it with apt-get, which also brings
# in the Qt libraries it needs; as root, or through sudo. Prints a line per stage and
# keeps the build's output in build/logs/package.log.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-dependencies.sh package

mkdir -p build/logs
log=build/logs/package.log
echo "package: building build/release/quorvane-editor_*.deb"
if ! { cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_TESTS=OFF &&
    cmake --build build/release -j"$(nproc)" --target package; } >"$log" 2>&1; then
    echo "package: failed; its output is in $log" >&2
    tail -n 30 "$log" >&2
    exit 1
fi
echo "package: installing it"
scripts/as-root.sh env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "$PWD"/build/release/quorvane-editor_*.deb >>"$log" 2>&1 ||
    { echo "package: apt-get failed; see $log" >&2; exit 1; }
echo "package: installed; start it from the menu or with quorvane-editor"
