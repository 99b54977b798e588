#!/usr/bin/env bash
# Builds the fuzz targets (clang++ with libFuzzer, ASan and UBSan) in
# build-fuzz/ and runs each for a bounded time, starting from the seeds in
# fuzz/corpus/. New inputs the fuzzer finds go to build-fuzz/corpus/, never
# into the repository; an input that crashes is saved in build-fuzz/findings/.
#
#   bash scripts/fuzz.sh                 60 s per target
#   bash scripts/fuzz.sh --quick         20 s per target (the test command)
#   bash scripts/fuzz.sh --seconds N     N seconds per target
#   bash scripts/fuzz.sh --target NAME   only that target (see TARGETS below)
#
# Prints each target's executions and their rate. Exits non-zero when the
# build fails or any target finds a fault.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cd "$root" || exit 1
seconds=60

# Every target (fuzz/NAME.cpp): the folder of its seeds under fuzz/corpus/
# and the largest input worth trying. A new target is one more line.
declare -A SEEDS MAX_LEN
target_is() { SEEDS[$1]=$2; MAX_LEN[$1]=$3; TARGETS+=("$1"); }
TARGETS=()
target_is objects_fuzz objects $(($(new_game_save_bytes) + 4096))  # a new game's save and a tail
target_is room_fuzz room 12000         # a room file: 788 bytes, or more or less
target_is demo_fuzz demo 20000         # a recorded demo
target_is settings_fuzz settings 4096  # a settings.txt
targets=("${TARGETS[@]}")

usage() {
  sed -n '2,13s/^# \{0,1\}//p' "$0"
}

while [[ $# -gt 0 ]]; do
  case $1 in
    --quick) seconds=20 ;;
    --seconds)
      [[ $# -ge 2 && $2 =~ ^[0-9]+$ ]] || { echo "fuzz.sh: --seconds needs a number" >&2; exit 2; }
      seconds=$2
      shift
      ;;
    --target)
      [[ $# -ge 2 ]] || { echo "fuzz.sh: --target needs a name" >&2; exit 2; }
      targets=("$2")
      shift
      ;;
    -h|--help) usage; exit 0 ;;
    *) echo "fuzz.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
  esac
  shift
done

# libFuzzer comes with Debian's clang and its runtime package.
fuzzer_lib_present() {
  compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null
}
if ! command -v clang++ >/dev/null 2>&1 || ! fuzzer_lib_present; then
  echo "fuzz.sh: installing clang and libFuzzer"
  if ! find_root_runner; then
    echo "fuzz.sh: clang++ with libFuzzer is missing and cannot be installed" >&2
    exit 1
  fi
  apt_install clang libclang-rt-dev >/dev/null || { echo "fuzz.sh: could not install clang" >&2; exit 1; }
fi

build=$root/build-fuzz
mkdir -p "$build"
echo "== configure and build $build"
cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; echo "fuzz.sh: configure failed" >&2; exit 1; }
cmake --build "$build" -j 2 || { echo "fuzz.sh: build failed" >&2; exit 1; }

# Game lines (stdout) are noise here; sanitizer reports go to stderr.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

failed=()
for target in "${targets[@]}"; do
  [[ -n ${SEEDS[$target]:-} ]] || { echo "fuzz.sh: no target '$target' (${TARGETS[*]})" >&2; exit 2; }
  seeds=${SEEDS[$target]}
  max_len=${MAX_LEN[$target]}
  corpus=$build/corpus/$seeds
  findings=$build/findings/$target
  log=$build/$target.log
  mkdir -p "$corpus" "$findings"
  echo "== $target for ${seconds}s"
  "$build/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=30 \
    -rss_limit_mb=2560 -close_fd_mask=1 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$root/fuzz/corpus/$seeds" >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  added=$(sed -n 's/^stat::new_units_added: *//p' "$log" | tail -n 1)
  echo "   $target: ${runs:-?} executions in ${seconds}s (${rate:-?} a second), ${added:-?} new inputs kept"
  if [[ $status -ne 0 ]]; then
    echo "fuzz.sh: $target found a fault (exit $status); input in $findings/:" >&2
    ls -1 "$findings" >&2
    tail -n 60 "$log" >&2
    failed+=("$target")
  fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz: ${#failed[@]} of ${#targets[@]} targets found faults: ${failed[*]}"
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran ${seconds}s each without a finding"
