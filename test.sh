#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers on and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/deps.sh"
# Light optimisation and line tables only: the sanitizers keep their stack
# traces and the build stays quick on a small machine.
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DQMX_SANITIZE=ON >/dev/null
# QMX_JOBS bounds the build and the test run on a shared machine.
jobs="${QMX_JOBS:-$(nproc)}"
cmake --build "$here/build" -j"$jobs"
export QT_QPA_PLATFORM=offscreen
# Leaks fail a test; Qt's own process-lifetime allocations are suppressed.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$here/build"
ctest --output-on-failure -j"$jobs" "$@"
