#!/usr/bin/env bash
# Installs what is missing, builds the program in Release and starts it from its own folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build-release" -DCMAKE_BUILD_TYPE=Release -DQMX_BUILD_TESTS=OFF >/dev/null
cmake --build "$here/build-release" --target qmx64 -j"$(nproc)"
cd "$here/build-release"
exec ./qmx64 "$@"
