#!/usr/bin/env bash
# Builds the fuzz tree (clang, libFuzzer, every library instrumented for
# coverage, AddressSanitizer and UndefinedBehaviorSanitizer) in build/fuzz
# and runs every harness for the given seconds each (default 60), starting
# from its seed corpus, the given number at a time (default 1). New inputs go
# to build/fuzz/corpus/<harness>, never into the seeds; each harness logs to
# build/fuzz/findings/<harness>.log. A harness that finds a fault is
# reported with the input it saved and the others run on; the script then
# exits non-zero naming every harness that found one.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${2:-1}"
usage() {
  echo "usage: scripts/fuzz.sh [seconds per harness] [harnesses at a time]" >&2
  exit 2
}
case "$seconds" in *[!0-9]*) usage ;; esac
case "$jobs" in *[!0-9]* | 0*) usage ;; esac

# libFuzzer comes with clang's runtime libraries.
if ! dpkg -s clang libclang-rt-dev >/dev/null 2>&1; then
  apt-get install -y --no-install-recommends clang libclang-rt-dev
fi

tree=build/fuzz
cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSORV_FUZZ=ON -DSORV_SANITIZE=ON -DSORV_BENCH=OFF -DSORV_WERROR=ON
mapfile -t harnesses < "$tree/fuzz/harnesses.txt"
targets=()
for line in "${harnesses[@]}"; do
  targets+=("${line%% *}")
done
cmake --build "$tree" --target "${targets[@]}"

# The replays' capped options, so that an allocation sized by the input
# alone is a finding here too; options of the caller come after, so they win.
capped="$(cat "$tree/fuzz/asan_options.txt")"
export ASAN_OPTIONS="$capped${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The leaks of system libraries the tests let pass; options of the caller
# come after, so they win.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Harnesses of path-based readers write their inputs under TMPDIR: kept in
# the tree, so that a harness stopped early leaves nothing elsewhere.
export TMPDIR="$PWD/$tree/tmp"
mkdir -p "$tree/findings" "$TMPDIR"

# Runs in the background; exec leaves the fuzzer's own process id in $!.
fuzz() {
  local name="$1" seeds="$2"
  mkdir -p "$tree/corpus/$name"
  exec "$tree/fuzz/$name" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$tree/findings/$name-" "$tree/corpus/$name" "$seeds" >"$tree/findings/$name.log" 2>&1
}

# Waits for the next harness to end and reports it: its coverage at the
# start and the end, or its finding and the input it saved.
declare -A running=()
found=()
finish_one() {
  local pid status=0
  wait -n -p pid "${!running[@]}" || status=$?
  local name="${running[$pid]}"
  local log="$tree/findings/$name.log"
  unset "running[$pid]"
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$log"
    local saved
    saved="$(grep -o "Test unit written to .*" "$log" | tail -n 1 | sed 's/^Test unit written to //' || true)"
    echo "$name found a fault; the input is saved as ${saved:-(see $log)}" >&2
    found+=("$name")
    return
  fi
  grep -E "^#[0-9]+[[:space:]]+(INITED|DONE)" "$log" | sed "s/^/$name /" || true
}

for line in "${harnesses[@]}"; do
  if [ "${#running[@]}" -ge "$jobs" ]; then
    finish_one
  fi
  echo "== ${line%% *}: ${seconds}s"
  fuzz "${line%% *}" "${line#* }" &
  running[$!]="${line%% *}"
done
while [ "${#running[@]}" -gt 0 ]; do
  finish_one
done
if [ "${#found[@]}" -gt 0 ]; then
  echo "findings in ${#found[@]} of ${#harnesses[@]} harnesses: ${found[*]}" >&2
  exit 1
fi
echo "no findings: ${#harnesses[@]} harnesses, ${seconds}s each"
