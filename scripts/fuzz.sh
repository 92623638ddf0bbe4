#!/usr/bin/env bash
# Builds every fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, runs each for SECONDS (default 60) from its seed
# corpus, and prints the runs and findings of each. Exits 1 when a target
# found something (a crash, a leak, a time-out or a sanitizer report; the
# input is kept under the build folder's fuzz-findings/), 2 when the build
# failed.
#
#   scripts/fuzz.sh [SECONDS]
#
# FUZZ_BUILD_DIR (build-fuzz) is the build folder; FUZZ_JOBS (half the
# processors) how many targets run at once; FUZZ_BUILD_JOBS (8) how many
# compilers the build runs at once; FUZZ_TARGETS (all) a space-separated
# choice of targets. The corpora each run grows stay in the
# build folder: the seeds under fuzz/ are never written.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"

seconds="${1:-60}"
case "$seconds" in '' | *[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;; esac
build="${FUZZ_BUILD_DIR:-build-fuzz}"
jobs="${FUZZ_JOBS:-$(( ($(nproc) + 1) / 2 ))}"
build_jobs="${FUZZ_BUILD_JOBS:-8}"
clang_version=16

if ! command -v "clang++-$clang_version" >/dev/null; then
  echo "fuzz: clang++-$clang_version is missing; run scripts/install-deps.sh" >&2
  exit 2
fi
# Every log goes under the build folder (ignored by git), never beside it.
logs="$build/fuzz-logs"
mkdir -p "$logs"
CC="clang-$clang_version" CXX="clang++-$clang_version" \
  cmake -S . -B "$build" -G Ninja -DCRESTHALL_FUZZ=ON -DCRESTHALL_SANITIZE=address,undefined \
  -DCRESTHALL_BENCH=OFF >"$logs/configure.log" 2>&1 ||
  { tail -20 "$logs/configure.log" >&2; exit 2; }

list="$build/fuzz/fuzzers.txt"
declare -A seeds=()
while read -r name corpus; do
  [ -n "$name" ] && seeds["$name"]="$corpus"
done <"$list"
if [ -n "${FUZZ_TARGETS:-}" ]; then
  targets=($FUZZ_TARGETS)
else
  mapfile -t targets < <(printf '%s\n' "${!seeds[@]}" | sort)
fi
for target in "${targets[@]}"; do
  [ -n "${seeds[$target]:-}" ] || { echo "fuzz: no target $target" >&2; exit 2; }
done
cmake --build "$build" -j "$build_jobs" --target "${targets[@]}" >"$logs/build.log" 2>&1 ||
  { grep -E "error|FAILED" "$logs/build.log" | head -20 >&2; exit 2; }

findings="$build/fuzz-findings"
work="$build/fuzz-corpus"
mkdir -p "$findings" "$work"
symbolizer="/usr/lib/llvm-$clang_version/bin/llvm-symbolizer"
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"
# No allocation or free stacks are recorded (malloc_context_size=0): the
# system's libraries have no frame pointers, so the fast unwinder takes
# garbage traces through them, and the store of traces grows until a long
# run ends out of memory. Errors are found as before; replay a finding's
# input with malloc_context_size=30:fast_unwind_on_malloc=0 for those stacks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1:malloc_context_size=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/fuzz/lsan.supp:print_suppressions=0}"
export QT_QPA_PLATFORM=offscreen
# The targets' scratch files (under TMPDIR) go to a folder of this run, in
# memory where there is a memory file system (some targets sync a file for
# every input), removed at the end.
scratch_base=/tmp
[ -d /dev/shm ] && scratch_base=/dev/shm
scratch="$(mktemp -d "$scratch_base/fuzz-run.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"

# One target: its own growing corpus first (new inputs go there), the seeds
# after; a finding is any artifact it wrote or a failing exit.
run_one() {
  local target="$1" seed="$2"
  mkdir -p "$work/$target"
  rm -f "$findings/$target"-*
  local status=0
  "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" "$work/$target" "$seed" \
    >"$logs/$target.log" 2>&1 || status=$?
  local runs found cov ft
  runs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$logs/$target.log" | grep -o '[0-9]*$' || true)
  # The coverage of the last status line: edges (cov) and features (ft).
  cov=$(grep -ao 'cov: [0-9]*' "$logs/$target.log" | tail -1 | grep -o '[0-9]*$' || true)
  ft=$(grep -ao 'ft: [0-9]*' "$logs/$target.log" | tail -1 | grep -o '[0-9]*$' || true)
  found=$(find "$findings" -maxdepth 1 -name "$target-*" | wc -l)
  if [ "$status" -ne 0 ] && [ "$found" -eq 0 ]; then found=1; fi
  printf '%-36s %5ss  runs %12s  cov %6s  ft %7s  findings %d\n' "$target" "$seconds" \
    "${runs:-0}" "${cov:-0}" "${ft:-0}" "$found"
}

export -f run_one
export build work findings logs seconds
printf '%s\n' "${targets[@]}" | while read -r target; do
  printf '%s\t%s\n' "$target" "${seeds[$target]}"
done | xargs -P "$jobs" -L 1 bash -c 'run_one "$0" "$1"' | tee "$build/fuzz-summary.txt"

if awk '{ if ($NF + 0 > 0) bad = 1 } END { exit bad ? 0 : 1 }' "$build/fuzz-summary.txt"; then
  echo "fuzz: findings above; inputs in $findings, logs in $logs" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets, $seconds s each, no finding"
