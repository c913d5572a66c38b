#!/usr/bin/env bash
# Installs the Debian packages that the given set needs, when any of them is missing:
# "editor" to build and run the editor, "package" to build its Debian package too,
# "tests" to build and run every test, "benchmarks" to run the start-up benchmark as
# well. Works as root, or through sudo.
# Prints one line; apt-get's own output goes to build/logs/install-dependencies.log.
set -euo pipefail
cd "$(dirname "$0")/.."

editor=(cmake g++ make qt6-base-dev qt6-qpa-plugins fonts-dejavu-core zlib1g-dev
    libdeflate-dev nlohmann-json3-dev pkg-config)
tests=("${editor[@]}" libgtest-dev clang-14 libclang-rt-14-dev desktop-file-utils appstream
    dpkg-dev file libbenchmark-dev libxcb1-dev python3 unzip lintian zstd libglib2.0-bin
    shared-mime-info retroarch libretro-core-info libretro-bsnes-mercury-accuracy
    libretro-bsnes-mercury-balanced libretro-bsnes-mercury-performance retroarch-dev mednafen ares
    xvfb xdotool dbus-daemon)
benchmarks=("${tests[@]}")
package=("${editor[@]}" dpkg-dev file)

case "${1:-}" in
    editor) wanted=("${editor[@]}") ;;
    tests) wanted=("${tests[@]}") ;;
    benchmarks) wanted=("${benchmarks[@]}") ;;
    package) wanted=("${package[@]}") ;;
    *) echo "usage: $0 editor|package|tests|benchmarks" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "packages: all ${#wanted[@]} installed"
    exit 0
fi

if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
    echo "These packages are missing, and installing them needs root (or sudo): ${missing[*]}" >&2
    exit 1
fi

mkdir -p build/logs
log=build/logs/install-dependencies.log
echo "packages: installing ${missing[*]}"
started=$SECONDS
if ! { scripts/as-root.sh apt-get update -q &&
    scripts/as-root.sh env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    echo "packages: apt-get failed; its output is in $log" >&2
    tail -n 20 "$log" >&2
    exit 1
fi
echo "packages: installed in $((SECONDS - started)) s"
