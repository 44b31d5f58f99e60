#!/usr/bin/env bash
# The installed program as cron runs it: installed under a prefix of its
# own, found on PATH, started from / as the user nobody, with its
# configuration in /etc/quendrax/ and no --config. Runs the README's cron
# line (with the log and the reports moved into a folder of this run),
# and checks what a sysop sees before the configuration is in place.
#
# It needs root, to put the configuration into /etc/quendrax and to become
# nobody, and it leaves nothing there: it makes /etc/quendrax and removes
# it again. Without root, or when /etc/quendrax already exists (a real
# installation's), it says so and skips, ending with 0.
#
#   .ci/installed.sh [BUILD_DIR]    (default: build, already built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
etc=/etc/quendrax

if [ "$(id -u)" != 0 ]; then
  echo "installed.sh: skipped, needs root to write $etc and become nobody"
  exit 0
fi
if [ -e "$etc" ]; then
  echo "installed.sh: skipped, $etc exists and is left alone"
  exit 0
fi

work=$(mktemp -d)
cleanup() {
  rm -rf "$etc" "$work"
}
trap cleanup EXIT
chmod 755 "$work"
prefix=$work/usr
cmake --install "$build" --prefix "$prefix" >/dev/null
examples=$prefix/share/doc/quendrax/examples
mkdir -p "$work/log" "$work/text"
cp examples/binkley.log "$work/log/binkd.log"
chown nobody "$work/text"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Runs the installed quendrax as nobody from /, with ARGS; its output in
# $work/out, its exit code in $work/rc.
as_nobody() { # args...
  local rc=0
  (cd / && setpriv --reuid=65534 --regid=65534 --clear-groups \
    env PATH="$prefix/bin:/usr/bin:/bin" quendrax "$@") >"$work/out" || rc=$?
  echo "$rc" >"$work/rc"
}

# The README's cron line, with its log and its reports in this run's
# folder instead of /var/log and /bbs/text.
cron=$(sed -n 's/^5 0 \* \* \* quendrax //p' README.md)
[ -n "$cron" ] || {
  echo "installed.sh: no cron line in README.md" >&2
  exit 1
}
cron=${cron//\/var\/log\/binkd.log/$work/log/binkd.log}
cron=${cron//\/bbs\/text\//$work/text/}
read -r -a cron_args <<<"$cron"
echo "cron line: quendrax ${cron_args[*]}"

# No configuration anywhere yet: the messages say where it goes.
as_nobody "${cron_args[@]}"
expected="Can't find $prefix/bin/quendrax.cfg!
Can't find $etc/quendrax.cfg either: copy an example from $examples/ there and edit it."
[ "$(cat "$work/rc")" = 2 ] || fail "no configuration: exit code $(cat "$work/rc")"
[ "$(cat "$work/out")" = "$expected" ] || fail "no configuration: $(cat "$work/out")"

# As the README says: the example into /etc/quendrax/.
mkdir -p "$etc"
cp "$examples/quendrax.cfg" "$etc/"
as_nobody "${cron_args[@]}"
[ "$(cat "$work/rc")" = 0 ] || fail "cron line: exit code $(cat "$work/rc")"
[ ! -s "$work/out" ] || fail "cron line printed: $(cat "$work/out")"
[ "$(ls "$work/text")" = "$(printf 'usage.ans\nusage.asc')" ] ||
  fail "cron line left: $(ls "$work/text")"

# The reports are those of the program run beside the same configuration.
beside=$work/beside
mkdir -p "$beside"
cp "$build/quendrax" "$beside/"
cp "$examples/quendrax.cfg" examples/binkley.log "$beside/"
(cd "$beside" && ./quendrax --quiet binkley.log) || fail "beside: exit code $?"
for ext in asc ans; do
  cmp -s "$beside/quendrax.$ext" "$work/text/usage.$ext" ||
    fail "cron line: usage.$ext differs from the run beside its configuration"
done

# The night's log is missing: exit code 9, and the reports stay as they
# were, so that nothing stale is published as new.
mv "$work/log/binkd.log" "$work/log/binkd.log.1"
touch -d '2000-01-01' "$work/text/usage.asc" "$work/text/usage.ans"
as_nobody "${cron_args[@]}"
[ "$(cat "$work/rc")" = 9 ] || fail "log missing: exit code $(cat "$work/rc")"
head -1 "$work/out" | grep -qx 'ERROR: No files found!' ||
  fail "log missing: $(head -1 "$work/out")"
for ext in asc ans; do
  cmp -s "$beside/quendrax.$ext" "$work/text/usage.$ext" &&
    [ "$(stat -c %Y "$work/text/usage.$ext")" = "$(date -d 2000-01-01 +%s)" ] ||
    fail "log missing: usage.$ext was touched"
done

echo "installed.sh: $failures failed"
[ "$failures" = 0 ]
