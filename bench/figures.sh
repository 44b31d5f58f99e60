#!/usr/bin/env bash
# What the figure files cost a run: quendrax with and without
# `--json FILE --csv FILE --html FILE`, alternately, on the example BinkleyTerm log and
# on a generated normal log, and the medians of each and their difference.
# The files hold the counters, not the log, so their cost does not grow
# with the log: a small log shows it best.
#
#   bench/figures.sh [--runs N] [--size MIB] [--seed N]   (5 runs, 16 MiB)
#
# Builds a Release binary in build-bench/ and works in $BENCH_DIR
# (default /tmp/quendrax-bench), as bench/run.sh does.
set -euo pipefail
export LC_ALL=C

runs=5
size=16
# shellcheck disable=SC2034  # read by log_in in bench/common.sh
seed=1
while [[ $# -gt 0 ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    -h | --help) sed -n '2,11s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$repo/build-bench
work=${BENCH_DIR:-/tmp/quendrax-bench}
mkdir -p "$work"
# shellcheck source=bench/common.sh
source "$repo/bench/common.sh"
build_into Release "$build" "$work"
cd "$work"

mkdir -p figures
cp quendrax figures/quendrax
cp "$repo/examples/binkley.cfg" figures/quendrax.cfg
cp "$repo/examples/binkley.log" figures/binkley.log
normal=$(log_in . normal "$size")

# Microseconds of one run in folder `dir`; fails the benchmark if it fails.
time_in() {
  local dir=$1 t0 t1
  shift
  t0=${EPOCHREALTIME/./}
  if ! (cd "$dir" && ./quendrax --quiet "$@" >/dev/null); then
    echo "failed in $dir: quendrax $*" >&2
    exit 1
  fi
  t1=${EPOCHREALTIME/./}
  echo $((t1 - t0))
}

# The three files, beside the reports.
files=(--json f.json --csv f.csv --html f.html)

median() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 }
    END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

measure() { # title dir log
  local title=$1 dir=$2 log=$3 without=() with=() i
  time_in "$dir" "$log" >/dev/null  # warm-up
  time_in "$dir" "${files[@]}" "$log" >/dev/null
  for ((i = 0; i < runs; i++)); do
    without+=("$(time_in "$dir" "$log")")
    with+=("$(time_in "$dir" "${files[@]}" "$log")")
  done
  local a b
  a=$(median "${without[@]}")
  b=$(median "${with[@]}")
  printf '%-28s %10s us %10s us %+9s us\n' "$title" "$a" "$b" \
    "$(awk -v a="$a" -v b="$b" 'BEGIN { print b - a }')"
}

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-28s %13s %13s %12s\n' "log ($runs runs, medians)" "without" \
  "with them" "difference"
measure "examples/binkley.log" figures binkley.log
measure "normal ${size} MiB" . "$normal"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
