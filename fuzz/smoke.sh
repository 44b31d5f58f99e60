#!/usr/bin/env bash
# Builds the fuzz targets and runs each one for a bounded number of runs, so
# that CI finds again, every time, a crash that was found once. Exits with a
# non-zero status when any target finds something (a crash, a broken
# invariant, a leak, a time-out) or any saved regression input fails.
#
#   fuzz/smoke.sh                      # 20000 runs per target, at most 120 s
#   FUZZ_RUNS=200000 FUZZ_MAX_TIME=600 fuzz/smoke.sh
#   FUZZ_TARGETS=fuzz_scan fuzz/smoke.sh
#   QUENDRAX_WERROR=ON fuzz/smoke.sh   # warnings as errors, as CI builds
#
# What it runs, per target: first every input saved in
# fuzz/regressions/<target>/, once each; then the fuzzer from the committed
# seeds in fuzz/corpus/<target>/ and seeds made afresh from the fixtures
# (fuzz/seed_corpus.sh). New corpus entries and findings go to the build
# folder, never into the source tree.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${FUZZ_BUILD_DIR:-build-fuzz}
runs=${FUZZ_RUNS:-20000}
max_time=${FUZZ_MAX_TIME:-120}
targets=${FUZZ_TARGETS:-"fuzz_config fuzz_scan fuzz_run fuzz_lines fuzz_reader"}
werror=${QUENDRAX_WERROR:-OFF}
jobs=$(nproc 2>/dev/null || echo 2)

if ! command -v clang++ >/dev/null; then
  echo "fuzz/smoke.sh: clang++ is needed (Debian: clang libclang-rt-dev)" >&2
  exit 2
fi

# The fuzz build is configured from the root; a tree whose root does not
# know the option yet builds the fuzz folder on its own.
if grep -q QUENDRAX_FUZZ CMakeLists.txt; then
  cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
        -DQUENDRAX_FUZZ=ON -DQUENDRAX_TESTS=OFF \
        -DQUENDRAX_WERROR="$werror" >/dev/null
else
  cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
        -DQUENDRAX_WERROR="$werror" >/dev/null
fi
# shellcheck disable=SC2086  # the target list is meant to split
cmake --build "$build" -j"$jobs" --target $targets

seeds="$build/fuzz-seeds"
rm -rf "$seeds"
fuzz/seed_corpus.sh "$seeds" >/dev/null

# The targets' scratch folders: in memory when the machine has it.
scratch_root=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_root=/dev/shm
scratch=$(mktemp -d "$scratch_root/quendrax-smoke.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"

failed=()
for target in $targets; do
  # In fuzz/ below the build folder, or at its top when built on its own.
  bin="$build/fuzz/$target"
  [ -x "$bin" ] || bin="$build/$target"
  if [ ! -x "$bin" ]; then
    failed+=("$target (not built)")
    continue
  fi
  artifacts="$build/fuzz-artifacts/$target"
  corpus="$build/fuzz-corpus/$target"
  mkdir -p "$artifacts" "$corpus"

  regressions=(fuzz/regressions/"$target"/*)
  if [ -e "${regressions[0]}" ]; then
    echo "== $target: ${#regressions[@]} regression inputs"
    if ! "$bin" -artifact_prefix="$artifacts/" "${regressions[@]}" \
         >"$artifacts/regressions.log" 2>&1; then
      tail -n 40 "$artifacts/regressions.log"
      failed+=("$target (regression)")
      continue
    fi
  fi

  echo "== $target: $runs runs, at most ${max_time}s"
  if ! "$bin" -runs="$runs" -max_total_time="$max_time" -max_len=16384 \
       -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$artifacts/" \
       "$corpus" fuzz/corpus/"$target" "$seeds/$target" \
       >"$artifacts/fuzz.log" 2>&1; then
    tail -n 60 "$artifacts/fuzz.log"
    failed+=("$target")
    continue
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+[[:space:]]+DONE)' \
       "$artifacts/fuzz.log" || true
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz/smoke.sh: findings in: ${failed[*]} (inputs in $build/fuzz-artifacts)" >&2
  exit 1
fi
echo "fuzz/smoke.sh: no findings"
