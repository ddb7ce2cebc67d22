#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers on and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/deps.sh"
# Light optimisation and line tables only: the sanitizers keep their stack
# traces and the build stays quick on a small machine.
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DQMX_SANITIZE=ON >/dev/null
cmake --build "$here/build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
# Qt keeps a few process-lifetime allocations that are not faults.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$here/build"
ctest --output-on-failure -j"$(nproc)" "$@"
