#!/usr/bin/env bash
# Builds the benchmarks (Release) in build-bench/, runs them under a private
# Xvfb with the dummy audio driver, counts the play update's instructions
# with valgrind when it is installed, times the winning demo in the real
# game (--timedemo), and writes the figures into docs/performance.md between
# its "bench.sh" and "timedemo" markers (the text around them is kept).
#
#   bash scripts/bench.sh                  build, run, write the report
#   bash scripts/bench.sh --no-profile     skip the valgrind instruction counts
#   bash scripts/bench.sh --no-report      print the figures, leave the report
#   BENCH_MIN_TIME=2 bash scripts/bench.sh seconds per benchmark (default 1)
#   BENCH_TIMEDEMO_RUNS=5 bash scripts/bench.sh  timed runs of the winning
#                                          demo in the real game (default 3)
#
# Benchmarks are never a pass/fail test: this script fails only when a build
# or a benchmark program fails.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cd "$root" || exit 1
build="$root/build-bench"
profile=1
report=1

usage() {
  sed -n '2,16s/^# \{0,1\}//p' "$0"
}

for arg in "$@"; do
  case $arg in
    --no-profile) profile=0 ;;
    --no-report) report=0 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "bench.sh: unknown option $arg" >&2; usage >&2; exit 2 ;;
  esac
done

bash scripts/setup.sh test || { echo "bench.sh: setup failed" >&2; exit 1; }

echo "== build $build (Release)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUARNEL_TESTS=OFF -DQUARNEL_BENCH=ON \
  >"$root/build-bench.configure.log" 2>&1 || { cat "$root/build-bench.configure.log"; exit 1; }
rm -f "$root/build-bench.configure.log"
cmake --build "$build" -j 2 --target play_update_bench play_draw_bench startup_bench quarnel || exit 1

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-bench.XXXXXX")
cleanup_on_exit

start_xvfb "$scratch" || exit 1
export DISPLAY=$display
export SDL_AUDIODRIVER=dummy
# Without a display SDL would fall back to drawing in the terminal.
export SDL_VIDEODRIVER=x11
echo "== Xvfb on $DISPLAY"

min_time=${BENCH_MIN_TIME:-1}
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
status=0
for bench in play_update_bench play_draw_bench startup_bench; do
  echo "== $bench"
  args=(--benchmark_out="$scratch/$bench.json" --benchmark_out_format=json)
  [[ $bench != startup_bench ]] && args+=(--benchmark_min_time="$min_time")
  "$build/$bench" "${args[@]}" || { echo "bench.sh: $bench failed" >&2; status=1; }
done

# Frame times of the real game: the winning demo, timed, in a scratch folder
# with the pictures (the demo carries its rooms and writes nothing there).
timedemo_runs=${BENCH_TIMEDEMO_RUNS:-3}
mkdir -p "$scratch/play"
cp -r "$root/res" "$scratch/play/"
for run in $(seq 1 "$timedemo_runs"); do
  echo "== timedemo tests/winning_run.demo, run $run of $timedemo_runs"
  (cd "$scratch/play" && "$build/quarnel" --timedemo "$root/tests/winning_run.demo" \
    --frame-times "$scratch/timedemo.$run.csv" >"$scratch/timedemo.$run.txt" 2>&1)
  code=$?
  grep -E '^(timedemo|demo desync)' "$scratch/timedemo.$run.txt" | sed 's/^/   /'
  # 3: out of step with the demo, reported in the table; anything else failed.
  if [[ $code -ne 0 && $code -ne 3 ]]; then
    echo "bench.sh: timedemo failed ($code)" >&2
    tail -n 5 "$scratch/timedemo.$run.txt" >&2
    status=1
  fi
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# Instructions of play_update per frame: valgrind counts them the same on
# every run, whatever else the machine is doing.
if [[ $profile -eq 1 ]] && command -v valgrind >/dev/null 2>&1; then
  for scene in new_game enemies oil_boss4 transition; do
    echo "== callgrind play_update $scene"
    out="$scratch/callgrind.$scene"
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='*profiled_window*' \
      "$build/play_update_bench" --profile "$scene" 320 >"$scratch/callgrind.$scene.log" 2>&1 \
      || { echo "bench.sh: callgrind of $scene failed" >&2; cat "$scratch/callgrind.$scene.log" >&2; continue; }
    callgrind_annotate --inclusive=yes "$out" >"$scratch/annotate.$scene.inclusive" 2>/dev/null
    callgrind_annotate "$out" >"$scratch/annotate.$scene.self" 2>/dev/null
  done
elif [[ $profile -eq 1 ]]; then
  echo "bench.sh: valgrind is not installed; no instruction counts" >&2
fi

cpu_model=$(grep -m 1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
cores=$(nproc)
memory=$(free -h | awk '/^Mem:/ {print $2}')

# The tables, printed and written into the report.
python3 "$root/scripts/bench_report.py" "$scratch" "$root/docs/performance.md" "$report" "$cpu_model" \
  "$cores" "$memory" "$load_before" "$load_after"
python3 "$root/scripts/timedemo_report.py" "$scratch" "$root/docs/performance.md" "$report" "$timedemo_runs" || status=1
exit $status
