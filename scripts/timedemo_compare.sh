#!/usr/bin/env bash
# Two builds of the game timed on the winning demo back to back, at scale 1,
# at scale 2 and fullscreen on a 1920 x 1200 screen, each pair in turn, and
# their CPU time per frame side by side (scripts/timedemo_compare.py).
#
#   bash scripts/timedemo_compare.sh BEFORE AFTER [DEMO]
#
# BEFORE and AFTER are quarnel binaries (build one from an older commit with
# git archive). Each run replays DEMO (default tests/winning_run.demo) in a
# scratch folder holding res/; CPU time counts every thread of the process.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

[[ $# -ge 2 ]] || { sed -n '2,10s/^# \{0,1\}//p' "$0" >&2; exit 2; }
before=$(realpath "$1") after=$(realpath "$2")
demo=$(realpath "${3:-$root/tests/winning_run.demo}")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-compare.XXXXXX")
cleanup_on_exit
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset \
  3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_until 30 xvfb_ready "$scratch"
export DISPLAY=:$(head -n 1 "$scratch/display") SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
mkdir -p "$scratch/play"
cp -r "$root/res" "$scratch/play/"

for config in "scale1:--windowed --scale 1" "scale2:--windowed --scale 2" "fullscreen:--fullscreen"; do
  name=${config%%:*} args=${config#*:}
  for build in before after; do
    bin=$before
    [[ $build == after ]] && bin=$after
    # shellcheck disable=SC2086
    (cd "$scratch/play" && "$bin" $args --timedemo "$demo" --frame-times "$scratch/$name.$build.csv" \
      >"$scratch/$name.$build.txt" 2>&1) || { echo "timedemo_compare.sh: $name $build failed" >&2; tail -3 "$scratch/$name.$build.txt" >&2; }
    grep -E '^timedemo' "$scratch/$name.$build.txt" | sed "s/^/   $name $build: /"
  done
  python3 "$root/scripts/timedemo_compare.py" "$scratch/$name.before.csv" "$scratch/$name.after.csv" "$name"
  echo
done
for build in before after; do
  for name in scale1 scale2 fullscreen; do
    awk -F, -v n="$name $build" 'NR > 1 { s += $3 } END { printf "%s: %.0f ms of CPU in frames\n", n, s }' \
      "$scratch/$name.$build.csv"
  done
done
