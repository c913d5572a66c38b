#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice, in a plain build
# and in a build with AddressSanitizer and UndefinedBehaviorSanitizer, and runs the
# fuzz targets for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-dependencies.sh tests

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0

for variant in plain sanitize; do
    build=build/$variant
    sanitize=$([ $variant = sanitize ] && echo ON || echo OFF)
    echo "== $variant build"
    # The plain build also builds the benchmarks, so that they keep building.
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE="$sanitize" \
        -DQUORVANE_BUILD_BENCHMARKS="$([ $variant = plain ] && echo ON || echo OFF)" >/dev/null
    cmake --build "$build" -j"$(nproc)"
    ctest --test-dir "$build" --output-on-failure
done

echo "== fuzz targets"
CXX=clang++-14 cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_FUZZ=ON \
    -DQUORVANE_BUILD_GUI=OFF >/dev/null
cmake --build build/fuzz -j"$(nproc)"
ctest --test-dir build/fuzz --output-on-failure
