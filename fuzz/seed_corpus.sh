#!/usr/bin/env bash
# Seeds the fuzz corpora from the files the project already has: the test
# fixtures (tests/**/data/*), the example logs and configurations
# (examples/*.log, examples/*.cfg) and the shipped quendrax.cfg. Small files
# only, so that the seeds stay quick to run.
#
#   fuzz/seed_corpus.sh              # into fuzz/corpus/<target>/
#   fuzz/seed_corpus.sh build/seeds  # anywhere else
#
# Each seed is shaped for its target: a configuration as it is for
# fuzz_config; a settings byte and a log for fuzz_scan; switches, a
# configuration and a log, separated by the byte 0x1E, for fuzz_run; six
# header bytes and a log for fuzz_reader.
# fuzz_lines reads its input as a program for the log generator described
# at the top of fuzz/fuzz_lines.cc, not as files: its seeds are a few such
# programs written out here, one for each way line mode is used.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-fuzz/corpus}
max_bytes=16384   # larger files teach the fuzzers nothing the small ones don't
max_run_seeds=40  # log and configuration pairs for fuzz_run

mkdir -p "$out/fuzz_config" "$out/fuzz_scan" "$out/fuzz_run" "$out/fuzz_lines" \
  "$out/fuzz_reader"

configs=()
logs=()
small() { [ -f "$1" ] && [ "$(stat -c %s "$1")" -le "$max_bytes" ]; }

shopt -s nullglob globstar
for f in quendrax.cfg examples/*.cfg tests/**/data/*.cfg; do
  small "$f" && configs+=("$f")
done
for f in examples/*.log tests/**/data/*; do
  case "$f" in *.cfg) continue ;; esac
  small "$f" && logs+=("$f")
done

# A name for a seed from its source path: tests/scan/data/a.log gives
# tests-scan-data-a.log.
seed_name() { printf '%s' "$1" | tr '/' '-'; }

for cfg in "${configs[@]}"; do
  cp "$cfg" "$out/fuzz_config/$(seed_name "$cfg")"
done
# A log with a configuration of its own beside it (examples/binkd.log and
# examples/binkd.cfg) gets that configuration's layout lines in front.
for log in "${logs[@]}"; do
  cfg="${log%.log}.cfg"
  { printf '\000'
    if [ -f "$cfg" ]; then grep -i '^layout=' "$cfg" || true; fi
    cat "$log"; } > "$out/fuzz_scan/$(seed_name "$log")"
done

# Every log with the shipped configuration first, then with the others,
# up to the limit.
count=0
for cfg in "${configs[@]}"; do
  for log in "${logs[@]}"; do
    [ "$count" -lt "$max_run_seeds" ] || break 2
    name="$(seed_name "$cfg")+$(seed_name "$log")"
    { printf '\036'; cat "$cfg"; printf '\036'; cat "$log"; } \
      > "$out/fuzz_run/$name"
    count=$((count + 1))
  done
done

# fuzz_reader: each log after its six header bytes, read plain as a log
# (kind 1) and gzipped (bit 7, deflate level 6) with an object limit.
for log in "${logs[@]}"; do
  { printf '\001\000\000\000\000\000'; cat "$log"; } \
    > "$out/fuzz_reader/plain-$(seed_name "$log")"
  { printf '\301\006\003\000\000\000'; cat "$log"; } \
    > "$out/fuzz_reader/gzip-$(seed_name "$log")"
done

# The generator programs of fuzz_lines, in octal.
# shellcheck disable=SC2059  # the program is the format: its octal escapes
lines_seed() {
  printf "$2" > "$out/fuzz_lines/$1"
  programs=$((programs + 1))
}
programs=0
# binkd's log with [%k] and lines=3: the daemon idle, two sessions at once
lines_seed binkd-sessions \
'\000\026\017\000\000\000\000\000\000\000\000\000\000\001\301\002'\
'\000\002\301\003\000\002\301\001\000\001\301\001\000\000\302\032'
# three per-node logs over the same hours, lines=3 and no key
lines_seed node-logs \
'\000\022\303\000\101\000\003\000\000\000\000\000\000\000\205\006'\
'\000\000\212\005\000\000\303\013\013\041\006\000\000\201\000\000'\
'\000\202\014\000\000\240\013\013\042\003\000\000\200\000\000\000'\
'\201\006\000\000\260\012'
# call lengths of each kind, read from the line that ends a call, some
# over midnight and before the first dated line; lines=1, keyed layouts
lines_seed call-lengths \
'\000\035\001\000\026\001\001\000\015\000\220\001\000\002\015\001'\
'\005\000\001\014\015\000\040\003\003\036\007\001\015\002\020\006'\
'\000\310\315\003\020\001\002\005'
# 1031 new keys in a row, then two more: the oldest sessions make room
lines_seed session-limit \
'\000\027\005\000\000\000\000\000\012\020\013\000\000\000\201\000'\
'\000\001\201\002'
# match= lines without line mode, time-only lines over midnight
lines_seed match-one-line \
'\000\020\101\000\041\062\005\000\007\000\000\000\020\000\015\000'\
'\020\004\000\132\014\000\000\000\005\014\007\001\000\000\205\005'
# every line of the menus, /l1, /d31, long gaps, the clock set back
lines_seed limit-cutoff \
'\221\066\377\377\377\377\000\000\000\000\000\002\000\001\365\003'\
'\010\007\060\000\001\000\012\015\002\001\013\004\000\017\000\020'\
'\000\005\061\072\062\072\063'

# Two longer programs, so that the fuzzer's inputs grow past the short ones
# above: a busy day of one keyed binkd log with every pattern and match=
# line (lines of the pool's keys, calls with lengths, date headers), and a
# day of three per-node logs of the built-in layouts with lines=255.
# shellcheck disable=SC2059  # the byte's octal escape is the format
byte() { printf "\\$(printf %03o "$1")"; }
# $1: byte 1 of the program (lines=, layouts, blank events), $2: the form of
# the first log, $3: 1 to start a new log, of a built-in layout, now and then
busy_day() {
  byte 0; byte "$1"; byte 255; byte 255; byte 255; byte 255; byte "$2"; byte 0
  for i in $(seq 0 63); do
    # a text without a duration (0..12, 25..28), so that no bytes follow it
    text=$((i * 7 % 17))
    [ "$text" -lt 13 ] || text=$((text + 12))
    byte 0; byte $((i % 9 + (i % 4) * 16)); byte $((i * 37 % 256)); byte "$text"
    if [ $((i % 8)) -eq 7 ]; then
      byte 13; byte $((i % 9)); byte $((i * 23 % 128)); byte $((i % 14))
      byte $((i * 11 % 256)); byte $((i * 13 % 256))
    fi
    if [ $((i % 16)) -eq 15 ]; then byte 7; byte $((i % 4)); fi
    if [ "$3" -eq 1 ] && [ $((i % 21)) -eq 20 ]; then
      byte 11; byte $((33 + i % 3)); byte 6
    fi
  done
}
busy_day 22 0 0 > "$out/fuzz_lines/binkd-busy-day"
busy_day 19 3 1 > "$out/fuzz_lines/node-logs-day"
programs=$((programs + 2))

echo "seeded $out: ${#configs[@]} configurations, ${#logs[@]} logs," \
     "$count run seeds, $programs generator programs"
