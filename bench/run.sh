#!/usr/bin/env bash
# Speed and memory benchmark of quendrax on generated node logs.
#
#   bench/run.sh [--size MIB] [--runs N] [--seed N]
#       Times quendrax and `wc -l` alternately on a normal log and on a log
#       whose dates jump over decades (read with /l-1), after a warm-up, and
#       prints the medians, MB/s, the ratio to `wc -l` and the peak RSS.
#   bench/run.sh --sizes 16,256,1024   (or --memory for exactly these)
#       Prints the peak resident memory for logs of these sizes in MiB.
#
# Builds a Release binary in build-bench/ and works in $BENCH_DIR
# (default /tmp/quendrax-bench), where generated logs are kept for reuse:
# a log's name holds its mode, size, seed and a hash of the generator.
set -euo pipefail
export LC_ALL=C

usage() {
  sed -n '2,14s/^# \{0,1\}//p' "$0"
}

size=256
runs=5
seed=1
sizes=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --size) size=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --memory) sizes=16,256,1024; shift ;;
    -h | --help) usage; exit 0 ;;
    *) echo "unknown option: $1" >&2; usage >&2; exit 2 ;;
  esac
done
for n in "$size" "$runs" "$seed" ${sizes//,/ }; do
  [[ $n =~ ^[0-9]+$ && $n -gt 0 ]] || { echo "not a positive number: $n" >&2; exit 2; }
done

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$repo/build-bench
work=${BENCH_DIR:-/tmp/quendrax-bench}
mkdir -p "$work"

# shellcheck source=bench/common.sh
source "$repo/bench/common.sh"
build_into Release "$build" "$work"
cd "$work"

# The log of a mode and size in MiB. Its name is relative: quendrax takes
# any argument starting with / as a switch.
log_for() { log_in . "$1" "$2"; }

# Runs a command with stdout discarded; fails the benchmark if it fails.
quiet() {
  if ! "$@" >/dev/null; then
    echo "failed: $*" >&2
    exit 1
  fi
}

# Microseconds taken by one run of the command.
time_us() {
  local t0=${EPOCHREALTIME/./}
  quiet "$@"
  local t1=${EPOCHREALTIME/./}
  echo $((t1 - t0))
}

# Peak resident memory of one run of the command, in kB.
peak_kb() {
  quiet /usr/bin/time -v -o rss.txt "$@"
  awk -F': ' '/Maximum resident set size/ {print $2}' rss.txt
}

median() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 }
    END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Memory mode: one run per log, peak RSS only.
if [[ -n $sizes ]]; then
  printf '%-10s %18s %22s\n' "log MiB" "normal peak RSS" \
    "decades /l-1 peak RSS"
  for mib in ${sizes//,/ }; do
    normal=$(log_for normal "$mib")
    decades=$(log_for decades "$mib")
    cat "$normal" "$decades" >/dev/null
    n_kb=$(peak_kb ./quendrax "$normal")
    d_kb=$(peak_kb ./quendrax /l-1 "$decades")
    awk -v m="$mib" -v n="$n_kb" -v d="$d_kb" 'BEGIN {
      over = (n * 1024 > 8e6 || d * 1024 > 8e6) ? "   over 8 MB" : ""
      printf "%-10s %15.2f MB %19.2f MB%s\n", m, n * 1024 / 1e6,
             d * 1024 / 1e6, over }'
  done
  exit 0
fi

normal=$(log_for normal "$size")
decades=$(log_for decades "$size")
normal_bytes=$(stat -c %s "$normal")
decades_bytes=$(stat -c %s "$decades")

echo "warming up ..." >&2
cat "$normal" "$decades" >/dev/null
normal_lines=$(wc -l <"$normal")
decades_lines=$(wc -l <"$decades")
normal_kb=$(peak_kb ./quendrax "$normal")
decades_kb=$(peak_kb ./quendrax /l-1 "$decades")

q_n=() w_n=() q_d=() w_d=()
for ((i = 1; i <= runs; i++)); do
  echo "run $i of $runs ..." >&2
  q_n+=("$(time_us ./quendrax "$normal")")
  w_n+=("$(time_us wc -l "$normal")")
  q_d+=("$(time_us ./quendrax /l-1 "$decades")")
  w_d+=("$(time_us wc -l "$decades")")
done

awk -v size="$size" -v runs="$runs" -v seed="$seed" \
    -v nb="$normal_bytes" -v db="$decades_bytes" \
    -v nl="$normal_lines" -v dl="$decades_lines" \
    -v nk="$normal_kb" -v dk="$decades_kb" \
    -v qn="$(median "${q_n[@]}")" -v wn="$(median "${w_n[@]}")" \
    -v qd="$(median "${q_d[@]}")" -v wd="$(median "${w_d[@]}")" '
  function row(name, bytes, lines, q, w, kb) {
    printf "%-14s %7.1f %9.2fM %11.1f %8.0f %9.1f %8.0f %6.1fx %7.2f MB\n",
           name, bytes / 1e6, lines / 1e6, q / 1000, bytes / q, w / 1000,
           bytes / w, q / w, kb * 1024 / 1e6
  }
  function verdict(ok) { return ok ? "ok" : "MISSED" }
  BEGIN {
    printf "quendrax benchmark: %d MiB logs, seed %d, median of %d runs, " \
           "page cache warm (MB = 10^6 bytes)\n\n", size, seed, runs
    printf "%-14s %7s %10s %11s %8s %9s %8s %7s %10s\n", "log", "MB", "lines",
           "quendrax ms", "MB/s", "wc -l ms", "MB/s", "ratio", "peak RSS"
    row("normal", nb, nl, qn, wn, nk)
    row("decades /l-1", db, dl, qd, wd, dk)
    printf "\ntargets: quendrax <= 10x wc -l on normal  %s (%.1fx)\n",
           verdict(qn <= 10 * wn), qn / wn
    printf "         peak RSS <= 8 MB                 %s\n",
           verdict(nk * 1024 <= 8e6 && dk * 1024 <= 8e6)
    printf "         decades /l-1 <= 1.5x normal      %s (%.2fx)\n\n",
           verdict(qd <= 1.5 * qn), qd / qn
  }'

echo "runs, ms: quendrax ${q_n[*]} | wc -l ${w_n[*]} (normal);" \
     "quendrax ${q_d[*]} | wc -l ${w_d[*]} (decades)" |
  awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+$/) $i = sprintf("%.1f", $i / 1000); print }'
