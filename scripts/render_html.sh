#!/usr/bin/env bash
# Renders the web page (--html) of the README's example run to
# docs/chart-html.png, as a desktop browser 1280 pixels wide shows its top.
# The example logs take their year from today, so the run is dated
# 20 Sep 2026 with faketime. Needs Debian's chromium and faketime.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build >/dev/null
cmake --build build -j >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faketime '2026-09-20 12:00:00' build/quendrax --quiet --report "$work/chart" \
  --html "$work/chart.html" examples/binkley.log examples/frontdoor.log \
  examples/maximus.log
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars \
  --force-device-scale-factor=1 --user-data-dir="$work/profile" \
  --window-size=1280,640 --screenshot="$PWD/docs/chart-html.png" \
  "file://$work/chart.html" 2>/dev/null
echo "wrote docs/chart-html.png"
