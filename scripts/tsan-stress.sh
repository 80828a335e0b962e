#!/usr/bin/env bash
# Builds only the stress suites (ctest label "tsan") with ThreadSanitizer in
# build/tsan and runs them. test.sh calls it; it needs the packages of
# install-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSORV_TSAN=ON -DSORV_BENCH=OFF >/dev/null
cmake --build build/tsan --target tsan_suites
cd build/tsan
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"
ctest --output-on-failure -L tsan -j "$(nproc)"
