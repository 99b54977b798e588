#!/usr/bin/env bash
# Both builds on the winning demo's timedemo, one after the other, ROUNDS
# times (default 3), and their figures side by side:
#
#   bash scripts/web_bench.sh [ROUNDS [QUARNEL SITE]]
#
# QUARNEL is a desktop binary (default build/quarnel), SITE the page's
# folder (default build-web/site, from bash scripts/web.sh --build). The
# desktop plays at scale 1 in a scratch folder holding res/ on a private
# Xvfb; the browser in a fresh headless chromium (scripts/web_bench.mjs).
# For each: frames per second, CPU per frame (the desktop's process from its
# --frame-times; every process of the browser from /proc) and the longest
# frame; for the browser also navigation to the title showing under the
# start button, and the start click to the first frame. A measurement,
# never a test: it prints, and fails only when a run does.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

rounds=${1:-3}
quarnel=$(realpath "${2:-$root/build/quarnel}")
site=$(realpath "${3:-$root/build-web/site}")
demo=$root/tests/winning_run.demo
[[ -x $quarnel && -f $site/index.html ]] || {
  echo "web_bench: needs $quarnel and $site/index.html (bash scripts/web.sh --build)" >&2
  exit 2
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-web-bench.XXXXXX")
cleanup_on_exit
install_web_harness "$scratch" || exit 1
start_xvfb "$scratch" || exit 1
mkdir -p "$scratch/play"
cp -r "$root/res" "$scratch/play/"

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
results=$scratch/results.jsonl
for ((round = 1; round <= rounds; round++)); do
  csv=$scratch/desktop.$round.csv
  if ! (cd "$scratch/play" && DISPLAY=$display SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 \
    "$quarnel" --windowed --scale 1 --timedemo "$demo" --frame-times "$csv" >"$scratch/desktop.txt" 2>&1); then
    tail -3 "$scratch/desktop.txt" >&2
    echo "web_bench: the desktop's run failed" >&2
    exit 1
  fi
  python3 - "$round" "$csv" "$scratch/desktop.txt" >>"$results" <<'PY'
import csv, json, re, sys
rows = list(csv.DictReader(open(sys.argv[2])))
text = open(sys.argv[3]).read()
fps = float(re.search(r'([\d.]+) fps', text).group(1))
print(json.dumps({'build': 'desktop', 'round': int(sys.argv[1]), 'fps': fps, 'frames': len(rows),
                  'cpu_ms': sum(float(r['cpu_ms']) for r in rows),
                  'max_ms': max(float(r['ms']) for r in rows)}))
PY
  line=$(TMPDIR=$scratch node "$root/scripts/web_bench.mjs" "$site" "$demo") || {
    echo "web_bench: the browser's run failed" >&2
    exit 1
  }
  python3 -c 'import json, sys; r = json.loads(sys.argv[1]); r.update(build="browser", round=int(sys.argv[2])); print(json.dumps(r))' \
    "$line" "$round" >>"$results"
  tail -n 2 "$results" | sed 's/^/  /'
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$results" <<'PY'
import json, statistics, sys
runs = [json.loads(line) for line in open(sys.argv[1])]
print()
print('| round | build | fps | CPU ms / frame | longest frame ms | navigation to title ms | click to first frame ms |')
print('| --- | --- | --- | --- | --- | --- | --- |')
for r in runs:
    nav = f"{r['to_title_ms']:.0f}" if 'to_title_ms' in r else ''
    click = f"{r['click_to_frame_ms']:.0f}" if 'click_to_frame_ms' in r else ''
    print(f"| {r['round']} | {r['build']} | {r['fps']:.1f} | {r['cpu_ms'] / r['frames']:.2f} | {r['max_ms']:.1f} | {nav} | {click} |")
by_round = {}
for r in runs:
    by_round.setdefault(r['round'], {})[r['build']] = r
ratios = [b['browser']['cpu_ms'] / b['browser']['frames'] / (b['desktop']['cpu_ms'] / b['desktop']['frames'])
          for b in by_round.values() if len(b) == 2]
if ratios:
    print()
    print(f"browser / desktop CPU per frame: median {statistics.median(ratios):.2f} "
          f"(rounds: {', '.join(f'{x:.2f}' for x in ratios)})")
PY
