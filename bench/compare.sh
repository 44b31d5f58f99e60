#!/usr/bin/env bash
# Byte-for-byte comparison of two quendrax binaries: stdout (with every
# progress percentage), both reports and the exit code, under faketime so
# that today's date is the same for both.
#
#   bench/compare.sh OLD_BINARY NEW_BINARY [--size MIB]
#
# The cases: the normal, short-line and decades logs of bench/run.sh (the
# decades log with /l-1), its binkd log with bench/binkd.cfg and its layout
# line, the normal log through a pipe, two logs with /w8-18, a log whose
# last block is all carriage returns, and every example log with
# quendrax.cfg and with its own examples/<mailer>.cfg, where it has one
# without lines= or match= lines. Logs are generated
# (or reused) in $BENCH_DIR (default /tmp/quendrax-bench). Prints one line
# per case and exits non-zero if any case differs.
set -euo pipefail
export LC_ALL=C

[[ $# -ge 2 ]] || { sed -n '2,16s/^# \{0,1\}//p' "$0"; exit 2; }
old=$(realpath "$1")
new=$(realpath "$2")
shift 2
size=256
seed=1
while [[ $# -gt 0 ]]; do
  case $1 in
    --size) size=$2; shift 2 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
logs=${BENCH_DIR:-/tmp/quendrax-bench}
work=$logs/compare
mkdir -p "$work"
# shellcheck source=bench/common.sh
source "$repo/bench/common.sh"

normal=$logs/$(log_in "$logs" normal "$size")
short=$logs/$(log_in "$logs" short "$size")
decades=$logs/$(log_in "$logs" decades "$size")
binkd=$logs/$(log_in "$logs" binkd "$size")
second=$logs/$(log_in "$logs" short 16)
# A log ending in a block of nothing but carriage returns, and a CR LF log
# whose line ends fall on block edges.
odd=$work/odd.log
{ head -c 1000000 "$normal"; head -c 8192 /dev/zero | tr '\0' '\r'; } >"$odd"
crlf=$work/crlf.log
head -c 3000000 "$short" | sed 's/$/\r/' >"$crlf"

failed=0
# Runs both binaries in fresh folders with `cfg` beside them, the arguments
# after it given as they are, and `stdin` (a file, or empty) through a pipe
# as input.
# Log names are relative: an argument starting with / is a switch.
compare() {
  local name=$1 cfg=$2 stdin=$3
  shift 3
  local side
  for side in old new; do
    local dir=$work/$side
    rm -rf "$dir"
    mkdir -p "$dir"
    if [[ $side == old ]]; then cp "$old" "$dir/quendrax"; else cp "$new" "$dir/quendrax"; fi
    cp "$cfg" "$dir/quendrax.cfg"
    local code=0
    (cd "$dir" && cat "${stdin:-/dev/null}" |
       faketime '2026-12-24 12:00:00' ./quendrax "$@" >stdout.txt) || code=$?
    echo "$code" >"$dir/code.txt"
  done
  local f same=yes
  for f in stdout.txt code.txt quendrax.asc quendrax.ans; do
    if [[ -f $work/old/$f || -f $work/new/$f ]]; then
      cmp -s "$work/old/$f" "$work/new/$f" || same=no
    fi
  done
  printf '%-40s %s\n' "$name" "$([[ $same == yes ]] && echo identical || echo DIFFERENT)"
  [[ $same == yes ]] || failed=1
}

cfg=$repo/bench/quendrax.cfg
ln -sf "$normal" "$work/normal.log"
ln -sf "$short" "$work/short.log"
ln -sf "$decades" "$work/decades.log"
ln -sf "$binkd" "$work/binkd.log"
ln -sf "$second" "$work/second.log"
ln -sf /dev/stdin "$work/stdin.log"
compare "normal" "$cfg" "" ../normal.log
compare "short" "$cfg" "" ../short.log
compare "decades /l-1" "$cfg" "" /l-1 ../decades.log
compare "binkd, its layout line" "$repo/bench/binkd.cfg" "" ../binkd.log
compare "normal through a pipe" "$cfg" "$normal" ../stdin.log
compare "two logs /w8-18" "$cfg" "" /w8-18 ../normal.log ../second.log
compare "trailing CR block, CR LF log" "$cfg" "" ../odd.log ../crlf.log
for log in "$repo"/examples/*.log; do
  base=$(basename "$log" .log)
  ln -sf "$log" "$work/$base.log"
  compare "example $base, quendrax.cfg" "$repo/quendrax.cfg" "" "../$base.log"
  # Not every log has a configuration of its name (node1.log ...), and a
  # configuration with lines= or match= lines holds lines that a program
  # without them refuses: its charts differ by design.
  own=$repo/examples/$base.cfg
  if [[ -f $own ]] && ! grep -qiE '^(lines|match)=' "$own"; then
    compare "example $base, $base.cfg" "$own" "" "../$base.log"
  fi
done
compare "all examples, quendrax.cfg" "$repo/quendrax.cfg" "" \
  ../binkley.log ../frontdoor.log ../maximus.log
exit $failed
