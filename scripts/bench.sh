#!/usr/bin/env bash
# Builds the benchmarks (Release) in build-bench/, runs them under a private
# Xvfb with the dummy audio driver, counts the play update's instructions
# with valgrind when it is installed, and writes the figures into
# docs/performance.md between its "bench.sh" markers (the text around them is
# kept).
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

cd "$(dirname "$0")/.." || exit 1
root=$(pwd)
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

bash scripts/setup.sh || { echo "bench.sh: setup failed" >&2; exit 1; }

echo "== build $build (Release)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUARNEL_TESTS=OFF -DQUARNEL_BENCH=ON \
  >"$root/build-bench.configure.log" 2>&1 || { cat "$root/build-bench.configure.log"; exit 1; }
rm -f "$root/build-bench.configure.log"
cmake --build "$build" -j 2 --target play_update_bench play_draw_bench startup_bench quarnel || exit 1

work=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-bench.XXXXXX")
xvfb_pid=
cleanup() {
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 200); do
  [[ -s $work/display ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
display=$(head -n 1 "$work/display" 2>/dev/null)
if [[ -z $display ]]; then
  echo "bench.sh: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"
export SDL_AUDIODRIVER=dummy
# Without a display SDL would fall back to drawing in the terminal.
export SDL_VIDEODRIVER=x11
echo "== Xvfb on $DISPLAY"

min_time=${BENCH_MIN_TIME:-1}
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
status=0
for bench in play_update_bench play_draw_bench startup_bench; do
  echo "== $bench"
  args=(--benchmark_out="$work/$bench.json" --benchmark_out_format=json)
  [[ $bench != startup_bench ]] && args+=(--benchmark_min_time="$min_time")
  "$build/$bench" "${args[@]}" || { echo "bench.sh: $bench failed" >&2; status=1; }
done

# Frame times of the real game: the winning demo, timed, in a scratch folder
# (a demo session writes nothing there, but needs the shipped rooms).
timedemo_runs=${BENCH_TIMEDEMO_RUNS:-3}
mkdir -p "$work/play"
cp -r "$root/res" "$root/maps" "$work/play/"
for run in $(seq 1 "$timedemo_runs"); do
  echo "== timedemo tests/winning_run.demo, run $run of $timedemo_runs"
  (cd "$work/play" && "$build/quarnel" --timedemo "$root/tests/winning_run.demo" \
    --frame-times "$work/timedemo.$run.csv" >"$work/timedemo.$run.txt" 2>&1)
  code=$?
  grep -E '^(timedemo|demo desync)' "$work/timedemo.$run.txt" | sed 's/^/   /'
  # 3: out of step with the demo, reported in the table; anything else failed.
  if [[ $code -ne 0 && $code -ne 3 ]]; then
    echo "bench.sh: timedemo failed ($code)" >&2
    tail -n 5 "$work/timedemo.$run.txt" >&2
    status=1
  fi
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# Instructions of play_update per frame: valgrind counts them the same on
# every run, whatever else the machine is doing.
if [[ $profile -eq 1 ]] && command -v valgrind >/dev/null 2>&1; then
  for scene in new_game enemies oil_boss4 transition; do
    echo "== callgrind play_update $scene"
    out="$work/callgrind.$scene"
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='*profiled_window*' \
      "$build/play_update_bench" --profile "$scene" 320 >"$work/callgrind.$scene.log" 2>&1 \
      || { echo "bench.sh: callgrind of $scene failed" >&2; cat "$work/callgrind.$scene.log" >&2; continue; }
    callgrind_annotate --inclusive=yes "$out" >"$work/annotate.$scene.inclusive" 2>/dev/null
    callgrind_annotate "$out" >"$work/annotate.$scene.self" 2>/dev/null
  done
elif [[ $profile -eq 1 ]]; then
  echo "bench.sh: valgrind is not installed; no instruction counts" >&2
fi

cpu_model=$(grep -m 1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
cores=$(nproc)
memory=$(free -h | awk '/^Mem:/ {print $2}')

python3 - "$work" "$root/docs/performance.md" "$report" "$cpu_model" "$cores" "$memory" \
  "$load_before" "$load_after" <<'EOF'
import json, os, re, sys

work, report_path, write_report = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
cpu_model, cores, memory, load_before, load_after = sys.argv[4:9]

def load(name):
    path = os.path.join(work, name + ".json")
    if not os.path.exists(path):
        return {"context": {}, "benchmarks": []}
    with open(path) as f:
        return json.load(f)

def by_scene(data, prefix):
    runs = {}
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            continue
        name = b["name"]
        if name.startswith(prefix):
            runs[name[len(prefix):].split("/")[0]] = b
    return runs

update = load("play_update_bench")
draw = load("play_draw_bench")
startup = load("startup_bench")
scenes = ["new_game", "enemies", "oil_boss4", "transition"]

def verdict(ok):
    return "met" if ok else "**not met**"

lines = []
out = lines.append
ctx = draw["context"] or update["context"]
out("Measured on %s by `scripts/bench.sh`." % ctx.get("date", "an unknown date")[:10])
out("")
out("| machine | |")
out("| --- | --- |")
out("| CPU | %s |" % cpu_model)
out("| cores | %s |" % cores)
out("| memory | %s |" % memory)
out("| OpenGL renderer | %s (%s, %s) |" % (draw["context"].get("gl_renderer", "not measured"),
                                         draw["context"].get("gl_vendor", "?"),
                                         draw["context"].get("gl_version", "?")))
out("| X server | Xvfb, 24-bit screen; audio: SDL dummy driver |")
out("| load average (1, 5, 15 min) | %s before, %s after |" % (load_before, load_after))
out("")

# Instruction counts, if valgrind ran.
instructions = {}
for s in scenes:
    path = os.path.join(work, "annotate.%s.self" % s)
    if os.path.exists(path):
        text = open(path).read()
        m = re.search(r"^([\d,]+) \(100\.0%\)\s+PROGRAM TOTALS", text, re.M)
        if m:
            instructions[s] = int(m.group(1).replace(",", "")) / 320.0

out("### Goals")
out("")
out("| goal | figure | limit | ratio to limit | |")
out("| --- | --- | --- | --- | --- |")
up = by_scene(update, "BM_play_update/")
if up:
    worst = max(up, key=lambda s: up[s]["frame_us"])
    w = up[worst]
    out("| play_update of the worst scene (%s) under 2%% of the 16 ms frame | %.1f µs (%.3f%% of the frame) | 320 µs | %.3f | %s |"
        % (worst, w["frame_us"], w["budget_pct"], w["frame_us"] / 320.0, verdict(w["frame_us"] < 320.0)))
dr = by_scene(draw, "BM_play_draw/")
if dr:
    worst = max(dr, key=lambda s: dr[s]["median_pair_ratio"])
    w = dr[worst]
    out("| play_draw of the worst scene (%s) under 3 bare frames | %.0f µs, bare frame %.0f µs | 3 × bare | %.2f × bare | %s |"
        % (worst, w["frame_us"], w["bare_us"], w["median_pair_ratio"], verdict(w["median_pair_ratio"] < 3.0)))
st = [b for b in startup["benchmarks"] if b["name"].startswith("BM_start_up") and not b.get("error_occurred")]
if st:
    b = st[0]
    out("| start-up (start_up + first menu frame) under 1.5 bare windows | %.0f ms, bare window %.0f ms | 1.5 × bare | %.2f × bare | %s |"
        % (b["game_ms"], b["bare_ms"], b["median_pair_time_ratio"], verdict(b["median_pair_time_ratio"] < 1.5)))
    out("| resident memory after start-up under 1.5 bare windows | %.1f MiB, bare window %.1f MiB | 1.5 × bare | %.2f × bare | %s |"
        % (b["game_rss_kb"] / 1024, b["bare_rss_kb"] / 1024, b["rss_ratio"], verdict(b["rss_ratio"] < 1.5)))
    out("| peak resident memory (VmHWM) under 1.5 bare windows | %.1f MiB, bare window %.1f MiB | 1.5 × bare | %.2f × bare | %s |"
        % (b["game_hwm_kb"] / 1024, b["bare_hwm_kb"] / 1024, b["hwm_ratio"], verdict(b["hwm_ratio"] < 1.5)))
out("")

if up:
    out("### play_update, per frame")
    out("")
    out("CPU time of the thread over windows of frames restored from a saved copy of the scene; the wall time beside it also counts waiting for a core on this shared machine. \"Slowest frame\" is the largest median wall time of a frame at one place of the window (the frame that writes a room file shows there).")
    out("")
    out("| scene | enemies in the room | shots | oil blobs | boss shots | CPU µs / frame | % of 16 ms | wall µs / frame | slowest frame, wall µs | allocations / frame | instructions / frame |")
    out("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |")
    for s in scenes:
        if s not in up:
            continue
        b = up[s]
        ins = "%.0f" % instructions[s] if s in instructions else "—"
        out("| %s | %d | %d | %d | %d | %.1f | %.3f | %.1f | %.0f | %.2f | %s |"
            % (s, b["enemies_in_room"], b["shots"], b["oil_blobs"], b["boss_shots"], b["frame_us"],
               b["budget_pct"], b["frame_wall_us"], b["slowest_frame_wall_us"], b["allocs_per_frame"], ins))
    out("")
    out("Scenes: " + "; ".join("**%s**: %s" % (s, up[s].get("label", "")) for s in scenes if s in up) + ".")
    out("")

if dr:
    bare = [b for b in draw["benchmarks"] if b["name"].startswith("BM_bare_frame")]
    out("### play_draw, per frame")
    out("")
    out("Wall time (Mesa renders in threads of its own). Every iteration draws one bare frame (glClear and SDL_GL_SwapBuffers) and then one frame of the scene; the ratio is the median over these pairs, the ratio of the sums beside it.")
    out("")
    out("| scene | play_draw µs | bare frame µs | ratio to bare (median of pairs) | ratio of sums | goal |")
    out("| --- | --- | --- | --- | --- | --- |")
    if bare:
        out("| bare frame alone | — | %.0f | 1.00 | 1.00 | |" % bare[0]["frame_us"])
    for s in scenes:
        if s not in dr:
            continue
        b = dr[s]
        out("| %s | %.0f | %.0f | %.2f | %.2f | %s |" % (s, b["frame_us"], b["bare_us"], b["median_pair_ratio"], b["ratio_to_bare"], verdict(b["median_pair_ratio"] < 3.0)))
    out("")

if st:
    b = st[0]
    out("### Start-up and memory")
    out("")
    out("Each run is a fresh child process of the same program, %d runs of each, in pairs run back to back; times are taken inside the child, from before the work to after the first swap. The time ratio is the median over the pairs (the ratio of the means is %.2f)." % (b["iterations"], b["time_ratio"]))
    out("")
    out("| | game (start_up + first menu frame) | bare SDL window | ratio |")
    out("| --- | --- | --- | --- |")
    out("| work, ms (mean) | %.0f | %.0f | %.2f |" % (b["game_ms"], b["bare_ms"], b["median_pair_time_ratio"]))
    out("| whole process (fork to exit), ms | %.0f | %.0f | %.2f |" % (b["game_process_ms"], b["bare_process_ms"], b["game_process_ms"] / b["bare_process_ms"]))
    out("| VmRSS after the first frame, MiB | %.1f | %.1f | %.2f |" % (b["game_rss_kb"] / 1024, b["bare_rss_kb"] / 1024, b["rss_ratio"]))
    out("| VmHWM (peak), MiB | %.1f | %.1f | %.2f |" % (b["game_hwm_kb"] / 1024, b["bare_hwm_kb"] / 1024, b["hwm_ratio"]))
    out("")

if instructions:
    s = max(instructions, key=instructions.get)
    out("### Where play_update spends its instructions (%s, callgrind)" % s)
    out("")
    out("Inclusive instructions per frame of the functions of the game under play_update, from `callgrind_annotate --inclusive=yes`:")
    out("")
    out("| function | instructions / frame | share |")
    out("| --- | --- | --- |")
    text = open(os.path.join(work, "annotate.%s.inclusive" % s)).read()
    total = instructions[s] * 320.0
    shown = 0
    for line in text.splitlines():
        m = re.match(r"^\s*([\d,]+) \(\s*([\d.]+)%\)\s+(\S.*)$", line)
        if not m:
            continue
        name = m.group(3)
        if "PROGRAM TOTALS" in name or "below main" in name or ":main " in name or "libc-start" in name or "ld-linux" in name or "profile(" in name or "profiled_window" in name:
            continue
        name = re.sub(r"\s*\[.*\]$", "", name).replace("???:", "")
        count = int(m.group(1).replace(",", ""))
        out("| `%s` | %.0f | %.1f%% |" % (name.replace("|", "\\|"), count / 320.0, 100.0 * count / total))
        shown += 1
        if shown >= 14:
            break
    out("")

body = "\n".join(lines)
print()
print(body)
if not write_report:
    sys.exit(0)

begin, end = "<!-- bench.sh: results begin -->", "<!-- bench.sh: results end -->"
block = begin + "\n" + body + "\n" + end
if os.path.exists(report_path):
    text = open(report_path).read()
else:
    text = "# Performance\n\n" + begin + "\n" + end + "\n"
if begin in text and end in text:
    text = text[: text.index(begin)] + block + text[text.index(end) + len(end):]
else:
    text = text.rstrip("\n") + "\n\n" + block + "\n"
with open(report_path, "w") as f:
    f.write(text)
print("\nwrote " + report_path)
EOF
python3 "$root/scripts/timedemo_report.py" "$work" "$root/docs/performance.md" "$report" "$timedemo_runs" || status=1
exit $status
