#!/usr/bin/env bash
# Measures the editor's start-up and memory against the bare window's under a private
# Xvfb, which has no window manager. Both programs come from the build folder given
# (build-bench by default), configured with -DQUORVANE_BUILD_BENCHMARKS=ON; further
# arguments go to startup_benchmark (--runs N, --warmup N, --settle MS, ...).
#
#   bench/startup/run-startup-benchmark.sh [BUILD_DIR] [OPTION...]
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-bench"
if [ $# -gt 0 ] && [[ "$1" != --* ]]; then
    build="$1"
    shift
fi
"$root/scripts/install-dependencies.sh" benchmarks
bin="$build/bin"
for program in startup_benchmark bare_window quorvane-editor; do
    if [ ! -x "$bin/$program" ]; then
        echo "no $bin/$program: build $build with -DQUORVANE_BUILD_BENCHMARKS=ON" >&2
        exit 1
    fi
done

scratch="$(mktemp -d)"
xvfb=""
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    if ! kill -0 "$xvfb" 2>/dev/null; then
        cat "$scratch/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done
if [ ! -s "$scratch/display" ]; then
    echo "Xvfb did not start" >&2
    exit 1
fi

# Both programs inherit this same, small environment, so that no setting of the
# caller's (a style, a scale factor, an accessibility bridge) weighs on one side only.
mkdir -m 700 "$scratch/runtime"
env -i PATH=/usr/bin:/bin HOME="$HOME" LANG=C.UTF-8 \
    DISPLAY=":$(head -n 1 "$scratch/display")" QT_QPA_PLATFORM=xcb \
    XDG_RUNTIME_DIR="$scratch/runtime" \
    "$bin/startup_benchmark" "$@" "$bin/quorvane-editor" "$bin/bare_window"
