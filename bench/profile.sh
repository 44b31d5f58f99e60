#!/usr/bin/env bash
# Instruction profile of quendrax on a generated log, with callgrind.
#
#   bench/profile.sh [--size MIB] [--mode normal|short|decades] [--seed N] [--top N]
#
# Builds RelWithDebInfo in build-profile/, runs the program under
# valgrind --tool=callgrind on a log of the given size (default 16 MiB; the
# decades log is read with /l-1), and prints the top entries of
# callgrind_annotate, inclusive and self. Instruction counts, unlike times,
# hardly move on a busy machine. Works in $BENCH_DIR/profile (default
# /tmp/quendrax-bench/profile) and shares the logs of bench/run.sh.
set -euo pipefail
export LC_ALL=C

size=16
mode=normal
seed=1
top=10
while [[ $# -gt 0 ]]; do
  case $1 in
    --size) size=$2; shift 2 ;;
    --mode) mode=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --top) top=$2; shift 2 ;;
    -h | --help) sed -n '2,11s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done
[[ $mode == normal || $mode == short || $mode == decades ]] || { echo "no such mode: $mode" >&2; exit 2; }

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$repo/build-profile
logs=${BENCH_DIR:-/tmp/quendrax-bench}
work=$logs/profile
mkdir -p "$work"

# shellcheck source=bench/common.sh
source "$repo/bench/common.sh"
build_into RelWithDebInfo "$build" "$work"
name=$(log_in "$logs" "$mode" "$size")

cd "$work"
switches=()
[[ $mode == decades ]] && switches=(/l-1)
echo "running callgrind on $name ..." >&2
# A relative log name: quendrax takes an argument starting with / as a switch.
valgrind --tool=callgrind --callgrind-out-file=callgrind.out \
  ./quendrax "${switches[@]}" "../$name" >/dev/null 2>callgrind.log

# The first `top` rows of a listing, with the repository's path and the
# object file names cut off for reading.
listing() {
  callgrind_annotate "$@" callgrind.out >annotate.txt
  awk -v top="$top" 'shown >= top { exit }
      started && NF && !/^---/ { print; shown++ }
      /file:function/ { started = 1 }' annotate.txt |
    sed -e "s|$repo/||" -e 's| \[[^]]*\]$||'
}
grep -m1 'Collected' callgrind.log || true
echo
echo "inclusive:"
listing --inclusive=yes
echo
echo "self:"
listing
