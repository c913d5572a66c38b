#!/usr/bin/env bash
# Runs the command given as root: as it is when root already, otherwise through sudo.
set -euo pipefail
if [ "$(id -u)" -eq 0 ]; then
    exec "$@"
elif command -v sudo >/dev/null; then
    exec sudo "$@"
fi
echo "This needs root (or sudo): $*" >&2
exit 1
