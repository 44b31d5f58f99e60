#!/usr/bin/env bash
# Renders the chart of the README's example run to docs/chart.png, the way a
# caller's ANSI terminal shows the bulletin (CP437 font, 80 columns).
# Needs Debian's ansilove (apt-get install ansilove).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build >/dev/null
cmake --build build -j >/dev/null
build/quendrax examples/*.log >/dev/null
ansilove -q -c 80 -o docs/chart.png build/quendrax.ans
echo "wrote docs/chart.png"
