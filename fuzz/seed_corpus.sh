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
# configuration and a log, separated by the byte 0x1E, for fuzz_run.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-fuzz/corpus}
max_bytes=16384   # larger files teach the fuzzers nothing the small ones don't
max_run_seeds=40  # log and configuration pairs for fuzz_run

mkdir -p "$out/fuzz_config" "$out/fuzz_scan" "$out/fuzz_run"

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

echo "seeded $out: ${#configs[@]} configurations, ${#logs[@]} logs," \
     "$count run seeds"
