#!/usr/bin/env bash
# Installs what is missing, builds the sanitized debug build and runs every
# test (under a virtual display when none is set).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSORV_SANITIZE=ON -DSORV_WERROR=ON
cmake --build build/test
# The suites labelled tsan once more under ThreadSanitizer, in a tree of
# their own where only those suites are built.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSORV_TSAN=ON -DSORV_BENCH=OFF -DSORV_WERROR=ON
cmake --build build/tsan --target core_tests services_tests startup_tests chart_tests window_stress_tests platform_audio_thread_tests
cmake --build build/tsan --target media_thread_tests sound_thread_tests midi_sequencer_tests speech_tests
TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1}" ctest --test-dir build/tsan -L tsan --output-on-failure -j "$(nproc)"
# LeakSanitizer's tracer can crash at exit in the interceptor of
# __tls_get_addr (this GCC's runtime), failing a test that passed: it stays off.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd build/test
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)"
fi
exec ctest --output-on-failure -j "$(nproc)"
