#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: in a plain Release build
# of every target (what a packager builds, with the optimiser's own warnings), in a
# Debug build with AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz
# targets for a bounded time. Prints a line per stage and keeps each stage's full output in
# build/logs/; a stage that fails names its log. A failure does not stop the run:
# every stage that can still run does, and the exit status tells whether all passed.
# The two test builds compile their files in batches, which parses each header once a
# batch; the fuzz build compiles the core file by file, so a missing include still fails.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh tests || exit 1

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0

logs=build/logs
mkdir -p "$logs"
jobs=$(nproc)
status=0
passed=0
failed=0

# Runs a command as one stage: one line with its time, its output in its log.
stage() {
    local name=$1 started=$SECONDS
    shift
    if "$@" >"$logs/$name.log" 2>&1; then
        echo "$name: done in $((SECONDS - started)) s"
    else
        echo "$name: FAILED after $((SECONDS - started)) s; see $logs/$name.log"
        tail -n 15 "$logs/$name.log" | sed 's/^/    /'
        status=1
        return 1
    fi
}

configure_and_build() {
    local build=$1
    shift
    cmake -S . -B "$build" "$@" && cmake --build "$build" -j"$jobs"
}

# Runs a build's tests: one line with the count, the names of any that failed.
# A test that hangs fails by its own time limit; --timeout bounds any without one.
# The tests get a temporary folder of their own, open to all as /tmp is (some run
# as another user); whatever they leave in it fails the run.
run_tests() {
    local name=$1 build=$2 started=$SECONDS log=$logs/$1.log tmp
    tmp=$(mktemp -d /tmp/quorvane-tests.XXXXXX) && chmod 1777 "$tmp" || exit 1
    TMPDIR=$tmp ctest --test-dir "$build" --output-on-failure --timeout 600 -j"$jobs" >"$log" 2>&1
    local result=$?
    local left
    left=$(cd "$tmp" && find . -mindepth 1 -maxdepth 2 | head -n 10)
    rm -rf "$tmp"
    if [ -n "$left" ]; then
        echo "$name: the tests left these in the temporary folder:"
        sed 's/^/    /' <<<"$left"
        status=1
    fi
    local summary
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
    if [ -z "$summary" ]; then
        echo "$name: FAILED after $((SECONDS - started)) s, no test ran; see $log"
        status=1
        return
    fi
    local bad total
    bad=$(sed -E 's/.*, ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")
    total=$(sed -E 's/.*failed out of ([0-9]+).*/\1/' <<<"$summary")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    if [ "$result" -eq 0 ]; then
        echo "$name: $summary, in $((SECONDS - started)) s"
    else
        echo "$name: $summary, in $((SECONDS - started)) s; see $log"
        sed -n '/The following tests FAILED/,$p' "$log" | sed 's/^/    /'
        status=1
    fi
}

for variant in plain sanitize; do
    sanitize=$([ $variant = sanitize ] && echo ON || echo OFF)
    type=$([ $variant = plain ] && echo Release || echo Debug)
    # The plain build also builds the benchmarks, so that they keep building.
    benchmarks=$([ $variant = plain ] && echo ON || echo OFF)
    # Line tables are all a sanitizer's report needs of the debug information.
    if stage "build-$variant" configure_and_build "build/$variant" -DCMAKE_BUILD_TYPE="$type" \
        -DQUORVANE_SANITIZE="$sanitize" -DQUORVANE_BUILD_BENCHMARKS="$benchmarks" \
        -DQUORVANE_UNITY_BUILD=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1; then
        run_tests "tests-$variant" "build/$variant"
    fi
done

if CXX=clang++-14 stage build-fuzz configure_and_build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVANE_FUZZ=ON -DQUORVANE_BUILD_GUI=OFF; then
    run_tests tests-fuzz build/fuzz
fi

echo "total: $passed passed, $failed failed"
exit $status
