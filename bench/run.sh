#!/usr/bin/env bash
# Speed and memory benchmark of quendrax on generated node logs.
#
#   bench/run.sh [--size MIB] [--runs N] [--seed N]
#       Times quendrax and `wc -l` alternately (15 rounds by default) on a
#       normal log, on a log of short lines that change event nearly every
#       line, on a log whose dates jump over decades (read with /l-1) and on
#       a binkd log (read with bench/binkd.cfg and its layout line, and in
#       line mode with bench/binkd-lines.cfg: lines=8, [%k]), after a
#       warm-up (each log written anew into the page cache), and prints the
#       medians, MB/s, the ratio to `wc -l`, the peak RSS and the load
#       average; then the normal log gzipped (gzip -6), timed in three
#       runs by turns with `gzip -dc` alone, and its peak RSS.
#   bench/run.sh --sizes 16,256,1024   (or --memory for exactly these)
#       Prints the peak resident memory for logs of these sizes in MiB.
#
# Builds a Release binary in build-bench/ and works in $BENCH_DIR
# (default /tmp/quendrax-bench), where generated logs are kept for reuse:
# a log's name holds its mode, size, seed and a hash of the generator.
set -euo pipefail
export LC_ALL=C

usage() {
  sed -n '2,18s/^# \{0,1\}//p' "$0"
}

size=256
runs=15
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

# Writes each log anew (a copy put in its place) and reads it once, so that
# the page cache holds it as it holds a log just written. A log that has
# stayed cached through hours of other work (builds, fuzzing) may be held
# in small pieces, and then the kernel's copy alone costs `wc -l` up to
# half again as long (measured here: 41 ms for a fresh copy of the normal
# 256 MiB log, 64 ms for the same bytes cached since the morning), which
# would flatter every ratio below.
fresh_cache() {
  local log
  for log in "$@"; do
    cp "$log" "$log.fresh"
    mv "$log.fresh" "$log"
    cat "$log" >/dev/null
  done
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

# The load average over the last minute, five and fifteen, as a field.
load_average() { cut -d' ' -f1-3 /proc/loadavg; }

# Memory mode: one run per log, peak RSS only.
if [[ -n $sizes ]]; then
  echo "load average at the start: $(load_average)"
  printf '%-10s %14s %14s %20s\n' "log MiB" "normal RSS" "short RSS" \
    "decades /l-1 RSS"
  over_any=0
  for mib in ${sizes//,/ }; do
    normal=$(log_for normal "$mib")
    short=$(log_for short "$mib")
    decades=$(log_for decades "$mib")
    fresh_cache "$normal" "$short" "$decades"
    n_kb=$(peak_kb ./quendrax "$normal")
    s_kb=$(peak_kb ./quendrax "$short")
    d_kb=$(peak_kb ./quendrax /l-1 "$decades")
    awk -v m="$mib" -v n="$n_kb" -v s="$s_kb" -v d="$d_kb" 'BEGIN {
      over = (n * 1024 > 4e6 || s * 1024 > 4e6 || d * 1024 > 4e6) \
             ? "   over 4 MB" : ""
      printf "%-10s %11.2f MB %11.2f MB %17.2f MB%s\n", m, n * 1024 / 1e6,
             s * 1024 / 1e6, d * 1024 / 1e6, over }'
  done
  echo "load average at the end: $(load_average)"
  exit 0
fi

normal=$(log_for normal "$size")
short=$(log_for short "$size")
decades=$(log_for decades "$size")
binkd=$(log_for binkd "$size")

# The binkd log is read by a copy of the program beside a configuration of
# its own, as a binkd sysop would keep it; and once more in line mode, its
# sessions kept apart by their pids (bench/binkd-lines.cfg: lines=8, [%k]).
mkdir -p binkd binkd-lines
cp quendrax binkd/quendrax
cp "$repo/bench/binkd.cfg" binkd/quendrax.cfg
cp quendrax binkd-lines/quendrax
cp "$repo/bench/binkd-lines.cfg" binkd-lines/quendrax.cfg

echo "warming up ..." >&2
fresh_cache "$normal" "$short" "$decades" "$binkd"
normal_kb=$(peak_kb ./quendrax "$normal")
short_kb=$(peak_kb ./quendrax "$short")
decades_kb=$(peak_kb ./quendrax /l-1 "$decades")
binkd_kb=$(peak_kb ./binkd/quendrax "$binkd")
lines_kb=$(peak_kb ./binkd-lines/quendrax "$binkd")
load_start=$(load_average)

# Each round times quendrax and `wc -l` on each log in turn, so that a
# busier moment of the machine weighs on both sides of every ratio.
q_n=() w_n=() q_s=() w_s=() q_d=() w_d=() q_b=() w_b=() q_l=()
for ((i = 1; i <= runs; i++)); do
  echo "run $i of $runs ..." >&2
  q_n+=("$(time_us ./quendrax "$normal")")
  w_n+=("$(time_us wc -l "$normal")")
  q_s+=("$(time_us ./quendrax "$short")")
  w_s+=("$(time_us wc -l "$short")")
  q_d+=("$(time_us ./quendrax /l-1 "$decades")")
  w_d+=("$(time_us wc -l "$decades")")
  q_b+=("$(time_us ./binkd/quendrax "$binkd")")
  w_b+=("$(time_us wc -l "$binkd")")
  q_l+=("$(time_us ./binkd-lines/quendrax "$binkd")")
done
load_end=$(load_average)

row() {
  local name=$1 log=$2 q=$3 w=$4 kb=$5
  awk -v name="$name" -v bytes="$(stat -c %s "$log")" \
      -v lines="$(wc -l <"$log")" -v q="$q" -v w="$w" -v kb="$kb" 'BEGIN {
    printf "%-14s %7.1f %9.2fM %11.1f %8.0f %9.1f %8.0f %6.2fx %7.2f MB\n",
           name, bytes / 1e6, lines / 1e6, q / 1000, bytes / q, w / 1000,
           bytes / w, q / w, kb * 1024 / 1e6 }'
}

qn=$(median "${q_n[@]}") wn=$(median "${w_n[@]}")
qs=$(median "${q_s[@]}") ws=$(median "${w_s[@]}")
qd=$(median "${q_d[@]}") wd=$(median "${w_d[@]}")
qb=$(median "${q_b[@]}") wb=$(median "${w_b[@]}")
ql=$(median "${q_l[@]}")
printf 'quendrax benchmark: %d MiB logs, seed %d, median of %d alternating ' \
  "$size" "$seed" "$runs"
printf 'runs, page cache warm (MB = 10^6 bytes)\n'
printf 'load average: %s at the start, %s at the end\n\n' "$load_start" \
  "$load_end"
printf '%-14s %7s %10s %11s %8s %9s %8s %7s %10s\n' "log" "MB" "lines" \
  "quendrax ms" "MB/s" "wc -l ms" "MB/s" "ratio" "peak RSS"
row normal "$normal" "$qn" "$wn" "$normal_kb"
row short "$short" "$qs" "$ws" "$short_kb"
row "decades /l-1" "$decades" "$qd" "$wd" "$decades_kb"
row "binkd layout" "$binkd" "$qb" "$wb" "$binkd_kb"
row "binkd lines=8" "$binkd" "$ql" "$wb" "$lines_kb"
awk -v qn="$qn" -v wn="$wn" -v qs="$qs" -v ws="$ws" -v qd="$qd" \
    -v qb="$qb" -v nk="$normal_kb" -v sk="$short_kb" -v dk="$decades_kb" \
    -v bk="$binkd_kb" -v ql="$ql" -v lk="$lines_kb" '
  function verdict(ok) { return ok ? "ok" : "MISSED" }
  BEGIN {
    printf "\ntargets: normal <= 6x wc -l             %s (%.2fx)\n",
           verdict(qn <= 6 * wn), qn / wn
    printf "         short <= 8x wc -l              %s (%.2fx)\n",
           verdict(qs <= 8 * ws), qs / ws
    printf "         peak RSS <= 4 MB               %s\n",
           verdict(nk * 1024 <= 4e6 && sk * 1024 <= 4e6 && dk * 1024 <= 4e6 &&
                   bk * 1024 <= 4e6 && lk * 1024 <= 4e6)
    printf "         decades /l-1 <= 1.2x normal    %s (%.2fx)\n",
           verdict(qd <= 1.2 * qn), qd / qn
    printf "         binkd layout <= 1.5x normal    %s (%.2fx)\n",
           verdict(qb <= 1.5 * qn), qb / qn
    printf "         binkd lines=8 <= 1.5x normal   %s (%.2fx)\n\n",
           verdict(ql <= 1.5 * qn), ql / qn
  }'

echo "runs, ms: quendrax ${q_n[*]} | wc -l ${w_n[*]} (normal);" \
     "quendrax ${q_s[*]} | wc -l ${w_s[*]} (short);" \
     "quendrax ${q_d[*]} | wc -l ${w_d[*]} (decades);" \
     "quendrax ${q_b[*]} | wc -l ${w_b[*]} (binkd);" \
     "quendrax ${q_l[*]} (binkd lines=8)" |
  awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+$/) $i = sprintf("%.1f", $i / 1000); print }'

# The normal log gzipped (gzip -6), as logrotate leaves it, read directly:
# timed against `gzip -dc` alone, by turns, in three runs, with its peak RSS.
gz=$normal.gz
if [[ ! -f $gz ]]; then
  echo "compressing $normal ..." >&2
  gzip -6 -c "$normal" >"$gz.part"
  mv "$gz.part" "$gz"
fi
fresh_cache "$gz"
gz_kb=$(peak_kb ./quendrax "$gz")
q_z=() g_z=()
for ((i = 1; i <= 3; i++)); do
  echo "gzip run $i of 3 ..." >&2
  q_z+=("$(time_us ./quendrax "$gz")")
  g_z+=("$(time_us gzip -dc "$gz")")
done
qz=$(median "${q_z[@]}") gz_ms=$(median "${g_z[@]}")
awk -v qz="$qz" -v gzm="$gz_ms" -v kb="$gz_kb" -v mb="$(stat -c %s "$gz")" '
  function verdict(ok) { return ok ? "ok" : "MISSED" }
  BEGIN {
    printf "gzip -6 of the normal log (%.1f MB): quendrax %.1f ms, " \
           "gzip -dc %.1f ms, peak RSS %.2f MB\n", mb / 1e6, qz / 1000,
           gzm / 1000, kb * 1024 / 1e6
    printf "targets: gzip log <= 1.3x gzip -dc       %s (%.2fx)\n",
           verdict(qz <= 1.3 * gzm), qz / gzm
    printf "         gzip log peak RSS <= 4 MB      %s\n\n",
           verdict(kb * 1024 <= 4e6)
  }'
echo "gzip runs, ms: quendrax ${q_z[*]} | gzip -dc ${g_z[*]}" |
  awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+$/) $i = sprintf("%.1f", $i / 1000); print }'
