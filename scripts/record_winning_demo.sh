#!/usr/bin/env bash
# Records tests/winning_run.demo again: builds the tests in build/ and runs
# the winning-run bot (tests/sim/winning_run_test.cpp, script
# tests/sim/winning_run.txt) on the repository's maps/, which writes the demo
# it recorded, with the rooms it began on. Needed whenever a rule of the
# simulation changes on purpose, and to show changed rooms in it; commit the
# new demo with that change.
#
#   bash scripts/record_winning_demo.sh
set -uo pipefail

cd "$(dirname "$0")/.." || exit 1
root=$(pwd)

cmake -S "$root" -B "$root/build" >/dev/null || exit 1
cmake --build "$root/build" -j 2 --target quarnel_tests || exit 1
QUARNEL_WRITE_DEMO="$root/tests/winning_run.demo" \
  "$root/build/quarnel_tests" --gtest_filter='WinningRunTest.ScriptWinsTheGameFromStartUp' |
  grep -v '^Colliding with flame$'
status=${PIPESTATUS[0]}
[[ $status -eq 0 ]] || { echo "record_winning_demo.sh: the bot did not win; tests/winning_run.demo is unchanged" >&2; exit 1; }
