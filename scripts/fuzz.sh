#!/usr/bin/env bash
# Builds the fuzz tree (clang, libFuzzer, every library instrumented for
# coverage, AddressSanitizer and UndefinedBehaviorSanitizer) in build/fuzz
# and runs every harness for the given seconds each (default 60), starting
# from its seed corpus. New inputs go to build/fuzz/corpus/<harness>, never
# into the seeds. Stops at the first finding and prints where it was saved.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
case "$seconds" in
  '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [seconds per harness]" >&2; exit 2 ;;
esac

# libFuzzer comes with clang's runtime libraries.
if ! dpkg -s clang libclang-rt-dev >/dev/null 2>&1; then
  apt-get install -y --no-install-recommends clang libclang-rt-dev
fi

tree=build/fuzz
cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSORV_FUZZ=ON -DSORV_SANITIZE=ON -DSORV_BENCH=OFF
mapfile -t harnesses < "$tree/fuzz/harnesses.txt"
targets=()
for line in "${harnesses[@]}"; do
  targets+=("${line%% *}")
done
cmake --build "$tree" --target "${targets[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p "$tree/findings"
for line in "${harnesses[@]}"; do
  name="${line%% *}"
  seeds="${line#* }"
  corpus="$tree/corpus/$name"
  mkdir -p "$corpus"
  echo "== $name: ${seconds}s"
  log="$tree/findings/$name.log"
  if ! "$tree/fuzz/$name" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
      -artifact_prefix="$tree/findings/$name-" "$corpus" "$seeds" >"$log" 2>&1; then
    tail -n 40 "$log"
    saved="$(grep -o "Test unit written to .*" "$log" | tail -n 1 | sed 's/^Test unit written to //')"
    echo "$name found a fault; the input is saved as ${saved:-(see $log)}" >&2
    exit 1
  fi
  grep -E "^#[0-9]+[[:space:]]+(INITED|DONE)" "$log" || true
done
echo "no findings: ${#harnesses[@]} harnesses, ${seconds}s each"
