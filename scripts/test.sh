#!/usr/bin/env bash
# Builds the game and its tests twice (plain and with ASan+UBSan) and runs the
# three test tiers in both builds under a private Xvfb:
#   sim  the simulation, no window
#   gl   real OpenGL drawing, read back with glReadPixels
#   e2e  the real binary driven with X input (each test starts its own Xvfb)
# and then checks the Debian package made from build/ and plays it once
# (scripts/package_test.sh), builds and tests the browser build
# (scripts/web_test.sh), and runs the fuzz targets (scripts/fuzz.sh).
# Exits non-zero when a build or any test fails.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cd "$root" || exit 1
jobs=2

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-test.XXXXXX")
cleanup_on_exit

started=$SECONDS
phase_start=$SECONDS
timings=()
phase_done() {
  timings+=("$(printf '%-20s %5ds' "$1" $((SECONDS - phase_start)))")
  phase_start=$SECONDS
}

# Everything the whole command runs: the tests, the package check and the
# browser tier.
bash scripts/setup.sh test package web || { echo "test.sh: setup failed" >&2; exit 1; }
phase_done "setup"

# Sanitizer settings for everything the ASan build runs, including the game
# binary that the e2e tests start (children inherit them).
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export SDL_AUDIODRIVER=dummy

failures=()

build() {  # build DIR TARGET [cmake options...]
  local dir=$1 target=$2 log="$scratch/configure-$1.log"
  shift 2
  echo "== configure $dir/"
  cmake -S "$root" -B "$root/$dir" "$@" >"$log" 2>&1 || { cat "$log"; return 1; }
  echo "== build $dir/"
  cmake --build "$root/$dir" --target "$target" -j "$jobs"
}

build_ok=1
if build build all -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEL_TESTS=ON -DQUARNEL_BENCH=ON -DQUARNEL_TOOLS=ON; then
  phase_done "build build/"
else
  failures+=("build of build/")
  build_ok=0
fi
# The sanitizer build needs only the tests and the game they start. At -O0 it
# compiles in a third of the time -O2 takes with ASan; the tests stay quick.
asan_ok=1
if build build-asan quarnel_tests -DCMAKE_BUILD_TYPE=Debug -DQUARNEL_SANITIZE=ON -DQUARNEL_BENCH=OFF \
  -DQUARNEL_TESTS=ON -DQUARNEL_TOOLS=ON; then
  phase_done "build build-asan/"
else
  failures+=("build of build-asan/")
  asan_ok=0
fi

# A private X server for the gl tier (e2e tests start their own).
start_xvfb "$scratch" || exit 1
export DISPLAY=$display
echo "== Xvfb on $DISPLAY"

total_passed=0
total_failed=0
summary=()
run_tests() {  # run_tests DIR
  local dir=$1 log="$scratch/ctest-$1.log" status line
  echo "== ctest $dir/"
  ctest --test-dir "$root/$dir" --output-on-failure --no-tests=error -j "$jobs" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  # "NN% tests passed, F tests failed out of T"
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [[ -n $line ]]; then
    local failed total
    failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
    total_passed=$((total_passed + total - failed))
    total_failed=$((total_failed + failed))
    summary+=("$(printf '%-12s %s' "$dir/" "$line")")
  else
    summary+=("$(printf '%-12s %s' "$dir/" "ctest ended ($status) without a result line")")
  fi
  [[ $status -eq 0 ]] || failures+=("tests in $dir/")
  phase_done "tests $dir/"
}

[[ $build_ok -eq 1 ]] && run_tests build
[[ $asan_ok -eq 1 ]] && run_tests build-asan

# A check outside CTest that counts as one more test: run_check NAME CMD...
run_check() {
  local name=$1
  shift
  echo "== $name"
  if "$@"; then
    total_passed=$((total_passed + 1))
    summary+=("$(printf '%-12s %s' "$name" "passed")")
  else
    total_failed=$((total_failed + 1))
    summary+=("$(printf '%-12s %s' "$name" "FAILED")")
    failures+=("$name")
  fi
  phase_done "$name"
}

# The folders of src/ include downward only.
run_check layers bash scripts/check_layers.sh
# The committed res/, maps/ and world map are what the tools make.
[[ $build_ok -eq 1 ]] && run_check generated bash scripts/check_generated.sh "$root/build"
# The Debian package made from build/, unpacked and played once from its
# launcher (with CI=true also installed with dpkg and removed again).
[[ $build_ok -eq 1 ]] && run_check package bash scripts/package_test.sh "$root/build"
# The browser build in build-web/, driven in headless chromium.
run_check web bash scripts/web_test.sh
# Each fuzz target for a bounded time under ASan and UBSan.
run_check fuzz bash scripts/fuzz.sh --quick

echo
echo "== summary"
for line in "${summary[@]}"; do echo "  $line"; done
for line in "${timings[@]}"; do echo "  $line"; done
printf '  %-20s %5ds\n' "total" $((SECONDS - started))
for failure in "${failures[@]}"; do echo "  FAILED: $failure"; done
echo "tests: $total_passed passed, $total_failed failed"
[[ ${#failures[@]} -eq 0 ]]
