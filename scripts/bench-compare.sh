#!/usr/bin/env bash
# Compares the benchmarks of a commit with those of the working tree. Builds
# BASE (exported with git archive) and the working tree, uncommitted changes
# included, in two Release trees outside the source tree, runs the chosen
# Google Benchmark programs of both by turns (A B, then B A, ...), each run
# pinned to one core, and prints for every benchmark and figure the median
# over all turns of both sides and their ratio.
#
# usage: scripts/bench-compare.sh [-p program]... [-t turns] [-c core] BASE [FILTER] [-- program arguments]
#   -p  a benchmark program (bench_renderer2d); without one, every program
#       whose sources hold a benchmark matching FILTER (all without FILTER)
#   -t  turns of each side (default 6)
#   -c  the core every run is pinned to (default 4)
# FILTER goes to --benchmark_filter; arguments after -- go to every run.
# The trees are made in BENCH_COMPARE_DIR (default: <source tree>-bench
# beside the source tree), built with BENCH_COMPARE_JOBS jobs (default 3).
# Without a display the whole comparison runs under one xvfb-run; the
# environment (GALLIUM_NOOP=1 for a renderer's own cost) reaches every run.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir="$PWD"
arguments=("$@")

usage() {
  echo "usage: scripts/bench-compare.sh [-p program]... [-t turns] [-c core] BASE [FILTER] [-- args]" >&2
  exit 2
}

programs=()
turns=6
core=4
while getopts "p:t:c:" option; do
  case "$option" in
  p) programs+=("$OPTARG") ;;
  t) turns="$OPTARG" ;;
  c) core="$OPTARG" ;;
  *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || usage
base="$1"
shift
filter=""
if [ $# -ge 1 ] && [ "$1" != "--" ]; then
  filter="$1"
  shift
fi
[ $# -ge 1 ] && [ "$1" = "--" ] && shift
extra_args=("$@")
case "$turns" in "" | *[!0-9]* | 0*) usage ;; esac
case "$core" in "" | *[!0-9]*) usage ;; esac

if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null && [ -z "${BENCH_COMPARE_UNDER_XVFB:-}" ]; then
  BENCH_COMPARE_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" scripts/bench-compare.sh "${arguments[@]}"
fi

base_commit="$(git rev-parse --verify "$base^{commit}")"
work_dir="${BENCH_COMPARE_DIR:-$source_dir-bench}"
jobs="${BENCH_COMPARE_JOBS:-3}"
base_tree="$work_dir/base-$(git rev-parse --short "$base_commit")"
base_source="$base_tree/src"
base_build="$base_tree/build"
work_build="$work_dir/work/build"

# The programs and their sources, from the working tree's bench/CMakeLists.txt.
if [ ${#programs[@]} -eq 0 ]; then
  while read -r program sources; do
    for source in ${sources%% LIBS *}; do
      names="$(grep -oE '^BENCHMARK(_CAPTURE)?\([A-Za-z0-9_]+' "bench/$source" 2>/dev/null | sed 's/.*(//' || true)"
      if [ -n "$names" ] && { [ -z "$filter" ] || grep -qE -- "$filter" <<<"$names"; }; then
        programs+=("$program")
        break
      fi
    done
  done < <(sed -nE 's/^sorv_add_benchmark\(([a-z0-9_]+) SOURCES ([^)]*)\)$/\1 \2/p' bench/CMakeLists.txt)
fi
[ ${#programs[@]} -gt 0 ] || {
  echo "bench-compare: no benchmark program matches '$filter'" >&2
  exit 1
}

if [ ! -d "$base_source" ]; then
  mkdir -p "$base_source"
  git archive "$base_commit" | tar -x -C "$base_source"
fi

configure_and_build() {
  local source="$1" build="$2"
  shift 2
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORV_TESTS=OFF -DSORV_BENCH=ON >/dev/null
  cmake --build "$build" -j "$jobs" --target "$@"
}

# A program the base does not have yet is run in neither tree.
compared=()
for program in "${programs[@]}"; do
  if grep -qE "^sorv_add_benchmark\($program " "$base_source/bench/CMakeLists.txt" 2>/dev/null; then
    compared+=("$program")
  else
    echo "bench-compare: $base has no $program; left out" >&2
  fi
done
[ ${#compared[@]} -gt 0 ] || exit 1
configure_and_build "$base_source" "$base_build" "${compared[@]}"
configure_and_build "$source_dir" "$work_build" "${compared[@]}"

results="$(mktemp -d "$work_dir/results.XXXXXX")"
echo "base $base_commit, working tree of $(git rev-parse --short HEAD)$(git diff --quiet HEAD || echo ' with changes')"
echo "core $core, load $(cut -d' ' -f1-3 /proc/loadavg) at start, ${turns} turns a side, filter '${filter:-all}'"
run_side() {
  local side="$1" build="$2" turn="$3" program="$4"
  taskset -c "$core" "$build/bench/$program" ${filter:+"--benchmark_filter=$filter"} "${extra_args[@]}" \
    --benchmark_out="$results/$program.$side.$turn.json" --benchmark_out_format=json >/dev/null
}
for ((turn = 0; turn < turns; ++turn)); do
  for program in "${compared[@]}"; do
    if ((turn % 2 == 0)); then
      run_side base "$base_build" "$turn" "$program"
      run_side work "$work_build" "$turn" "$program"
    else
      run_side work "$work_build" "$turn" "$program"
      run_side base "$base_build" "$turn" "$program"
    fi
  done
done
echo "load $(cut -d' ' -f1-3 /proc/loadavg) at the end"

python3 - "$results" <<'EOF'
import json, pathlib, re, statistics, sys

# Figures a run reports beside its counters.
NOT_FIGURES = {"family_index", "per_family_instance_index", "repetitions", "repetition_index", "threads",
               "iterations"}
TIMES = {"real_time", "cpu_time"}

samples = {}  # (benchmark, figure) -> side -> values
units = {}
for path in sorted(pathlib.Path(sys.argv[1]).glob("*.json")):
    side = path.name.split(".")[1]
    for run in json.loads(path.read_text()).get("benchmarks", []):
        if run.get("run_type") != "iteration" or run.get("error_occurred"):
            continue
        # The same benchmark whichever block sizes either side's program sets.
        name = re.sub(r"/(iterations|repeats|min_time|min_warmup_time):[^/]*", "", run["run_name"])
        units[name] = run.get("time_unit", "")
        for figure, value in run.items():
            if figure in NOT_FIGURES or not isinstance(value, (int, float)) or isinstance(value, bool):
                continue
            samples.setdefault((name, figure), {}).setdefault(side, []).append(float(value))

print(f"{'benchmark':58} {'figure':18} {'base':>12} {'work':>12} {'ratio':>7}")
for (name, figure), sides in samples.items():
    if "base" not in sides or "work" not in sides:
        continue
    base, work = statistics.median(sides["base"]), statistics.median(sides["work"])
    # Times and figures named *_ms, *_us, *_ns are costs: base over work, so
    # that above 1 the working tree is faster; other figures work over base.
    cost = figure in TIMES or figure.endswith(("_ms", "_us", "_ns"))
    ratio = (base / work if cost else work / base) if (work if cost else base) else float("nan")
    label = f"{figure} ({units[name]})" if figure in TIMES else figure
    print(f"{name:58} {label:18} {base:12.5g} {work:12.5g} {ratio:7.3f}{'' if cost else ' w/b'}")
print("ratio: base over work for times (above 1: the working tree is faster); w/b: work over base")
EOF
