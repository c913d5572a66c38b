#!/usr/bin/env bash
# Installs the Debian packages that the given set needs ("editor" or "tests"),
# with apt-get, as root or through sudo, when any of them is missing.
set -euo pipefail

editor=(cmake g++ make qt6-base-dev qt6-qpa-plugins fonts-dejavu-core zlib1g-dev)
tests=("${editor[@]}" libgtest-dev xvfb xauth clang-14 libclang-rt-14-dev desktop-file-utils
    appstream dpkg-dev file libbenchmark-dev libxcb1-dev pkg-config python3)

case "${1:-}" in
    editor) wanted=("${editor[@]}") ;;
    tests) wanted=("${tests[@]}") ;;
    *) echo "usage: $0 editor|tests" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
