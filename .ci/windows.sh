#!/usr/bin/env bash
# The Windows build in CI: cross-compiles quendrax.exe and the unit tests
# with MinGW-w64, runs the tests under Wine, then runs quendrax.exe under
# Wine on every example log and configuration next to the Linux program,
# started at the same moment, and compares the two .asc and .ans byte for
# byte, the exit codes, and the console output apart from its line ends.
# Last, paths as Windows sysops write them: backslashes for the program, its
# configuration and the logs, a folder with a blank, a drive letter, a bare
# program name, and the packaged ZIP on its own.
#
#   .ci/windows.sh [LINUX_BUILD_DIR]    (default: build, built if needed)
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
linux_build=${1:-build}
jobs=$(nproc)

need=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
  need+=(mingw-w64 g++-mingw-w64-x86-64)
command -v wine >/dev/null || need+=(wine)
[ -x /usr/lib/wine/wine64 ] || need+=(wine64)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
command -v cmake >/dev/null || need+=(cmake)
if [ ${#need[@]} -gt 0 ]; then
  # Another install may be running; wait for it to let go of the locks.
  while pgrep -x 'apt|apt-get|dpkg' >/dev/null; do sleep 5; done
  apt-get -o DPkg::Lock::Timeout=1200 update -qq
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1200 \
    install -y -qq "${need[@]}"
fi

step() { echo "== $* ($((SECONDS - started)) s)"; }

step "cross-build"
cmake -S . -B build-windows -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DQUENDRAX_WERROR=ON -DQUENDRAX_GTEST_SOURCE_DIR=/usr/src/googletest
cmake --build build-windows -j"$jobs"
rm -f build-windows/quendrax-*-win64.zip
(cd build-windows && cpack -G ZIP >/dev/null)
exe=build-windows/quendrax.exe
zip=$(ls build-windows/quendrax-*-win64.zip)

# Only DLLs that every Windows system has: the runtime is linked in.
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' |
  tr '[:upper:]' '[:lower:]' | sort | tr '\n' ' ')
if [ "$dlls" != "kernel32.dll msvcrt.dll " ]; then
  echo "quendrax.exe imports: $dlls" >&2
  exit 1
fi

step "Linux program"
[ -f "$linux_build/CMakeCache.txt" ] || cmake -S . -B "$linux_build"
cmake --build "$linux_build" -j"$jobs" --target quendrax
linux_exe=$linux_build/quendrax

work=$(mktemp -d)
export WINEPREFIX="$work/wine" WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

step "Wine start"
# One server for all the runs below, not one per start of a program.
wineserver -p
wineboot -i >/dev/null 2>&1

step "unit tests under Wine"
ctest --test-dir build-windows --output-on-failure

# A BBS folder per system: the program with a configuration beside it, the
# logs in logs/ and "my logs/" below the folder the program runs from.
setup() { # folder program config
  rm -rf "$1"
  mkdir -p "$1/bbs" "$1/logs" "$1/my logs"
  cp "$2" "$1/bbs/"
  cp "$3" "$1/bbs/quendrax.cfg"
  cp examples/*.log "$1/logs/"
  cp examples/*.log "$1/my logs/"
}

failures=0
compared=0
reports=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Runs a program with its output in RESULTS/out and its exit code in
# RESULTS/rc.
run_in() { # results cwd program args...
  local results=$1 cwd=$2 rc=0
  shift 2
  (cd "$cwd" && "$@" >"$results/out") || rc=$?
  echo "$rc" >"$results/rc"
}

# Runs the Windows program under Wine as run_in does. The program ends with
# one of its own exit codes and writes nothing to stderr; any other end is
# Wine failing to start it or to run it through (seen once in some thousand
# starts in CI: exit code 1 and no output at all). Such a run is shown with
# what Wine said and made again, up to three times in all; a run that ends
# as the program itself ends is never made again.
run_wine() { # results cwd args...
  local results=$1 cwd=$2 attempt rc
  shift 2
  for attempt in 1 2 3; do
    run_in "$results" "$cwd" wine "$@" 2>"$results/err"
    rc=$(cat "$results/rc")
    case $rc in 0 | 2 | 3 | 5 | 7 | 9) [ -s "$results/err" ] || return 0 ;; esac
    echo "Wine run $attempt of 'wine $*' in $cwd ended with exit code $rc," \
      "stderr:" >&2
    cat "$results/err" >&2
  done
}

# Replaces every FROM in the console output in RESULTS/out by TO.
replace_text() { # results from to
  local out
  out=$(cat "$1/out" && echo .)
  out=${out%.}
  printf '%s' "${out//"$2"/"$3"}" >"$1/out"
}

# Compares what two runs left: exit code, console output apart from CR
# before LF (with "names", also apart from the separators in the names it
# shows), and the two report files, which must be the same bytes.
compare() { # title linux_results windows_results windows_bbs [names]
  local title=$1 l=$2 w=$3 wbbs=$4 names=${5:-}
  compared=$((compared + 1))
  [ "$(cat "$l/rc")" = "$(cat "$w/rc")" ] ||
    fail "$title: exit code $(cat "$l/rc") on Linux, $(cat "$w/rc") on Windows"
  if [ -n "$names" ]; then
    sed 's/\r$//' "$w/out" | tr '\\' '/' >"$w/out.lf"
  else
    sed 's/\r$//' "$w/out" >"$w/out.lf"
  fi
  cmp -s "$l/out" "$w/out.lf" || {
    fail "$title: console output differs"
    diff <(od -c "$l/out") <(od -c "$w/out.lf") | head -20 >&2 || true
  }
  for ext in asc ans; do
    if [ -e "$l/bbs/quendrax.$ext" ] || [ -e "$wbbs/quendrax.$ext" ]; then
      reports=$((reports + 1))
      cmp "$l/bbs/quendrax.$ext" "$wbbs/quendrax.$ext" ||
        fail "$title: quendrax.$ext differs"
    fi
  done
}

L=$work/linux
W=$work/windows

# Runs both programs one after the other with the same arguments, from each
# system's folder. The Windows program is started as bbs\quendrax.exe, for
# which Wine gives it its full path, with backslashes.
# Dates without a year take today's, so both runs must see the same day: a
# midnight between them means running both again.
both() { # title args...
  local title=$1 day
  shift
  for _ in 1 2; do
    day=$(date +%F)
    rm -f "$L"/bbs/quendrax.{asc,ans} "$W"/bbs/quendrax.{asc,ans}
    run_in "$L" "$L" bbs/quendrax "$@"
    run_wine "$W" "$W" 'bbs\quendrax.exe' "$@"
    [ "$(date +%F)" != "$day" ] || break
  done
  compare "$title" "$L" "$W" "$W/bbs"
}

step "examples on both systems"
for cfg in quendrax.cfg examples/*.cfg; do
  setup "$L" "$linux_exe" "$cfg"
  setup "$W" "$exe" "$cfg"
  for switches in "" "/w8-18" "/w22-6 /l-1" "/d3" "/l2 /w0-12"; do
    for log in examples/*.log; do
      # shellcheck disable=SC2086
      both "$cfg $switches $log" $switches "logs/$(basename "$log")"
    done
    # shellcheck disable=SC2086
    both "$cfg $switches all logs" $switches logs/binkley.log \
      logs/maximus.log logs/frontdoor.log
  done
done

step "zoned stamps in other zones"
# Stamps written with a zone are charted in local time: Linux takes the
# zone from TZ, Windows from the system, which Wine sets from the host's
# TZ. The two examples with zones and a log across this decade's changes
# to and from summer time, in three zones.
had_tz=${TZ+set}
old_tz=${TZ-}
for cfg in examples/pppd-rfc3339.cfg examples/enigma.cfg; do
  setup "$L" "$linux_exe" "$cfg"
  setup "$W" "$exe" "$cfg"
  for day in 2026-03-29 2026-10-25 2027-03-14 2027-11-07; do
    for at in 00:30:00 00:59:59 01:00:00 01:30:00 06:59:59 07:00:00; do
      printf '%sT%s.000000Z rook pppd[1]: Connect: ppp0\n' "$day" "$at"
      printf '%sT%s.500000+01:00 rook pppd[1]: Exit.\n' "$day" "$at"
    done
  done | tee "$L/logs/summer.log" >"$W/logs/summer.log"
  for zone in Europe/Berlin America/New_York Australia/Sydney; do
    export TZ=$zone
    log=logs/$(basename "${cfg%.cfg}").log
    both "$cfg TZ=$zone $log" "$log"
    [ "$cfg" != examples/pppd-rfc3339.cfg ] ||
      both "$cfg TZ=$zone summer.log" logs/summer.log
  done
done
if [ -n "$had_tz" ]; then export TZ=$old_tz; else unset TZ; fi

step "Windows paths"
# Lines of a batch file, run by the Windows command interpreter in CWD, as
# the BBS's nightly event runs them: the program gets its name and the
# arguments exactly as written there.
batch() { # results cwd lines...
  local results=$1 cwd=$2
  shift 2
  {
    printf '@echo off\r\n'
    printf '%s\r\n' "$@"
    printf 'exit /b %%errorlevel%%\r\n'
  } >"$cwd/nightly.bat"
  run_wine "$results" "$cwd" cmd /c nightly.bat
  rm "$cwd/nightly.bat"
}

setup "$L" "$linux_exe" quendrax.cfg
setup "$W" "$exe" quendrax.cfg
E=$work/expected
mkdir -p "$E"
run_in "$E" "$L" bbs/quendrax logs/binkley.log "my logs/maximus.log"
cp -r "$L/bbs" "$E/bbs"

# The program, its configuration and reports, and the logs by relative
# paths with backslashes, one through a folder with a blank.
batch "$W" "$W" 'bbs\quendrax.exe logs\binkley.log "my logs\maximus.log"'
compare "backslashes and a blank" "$E" "$W" "$W/bbs" names

# Everything by its full path with the drive letter, from another folder.
windows_root=$(winepath -w "$W")
rm -f "$W"/bbs/quendrax.{asc,ans}
mkdir -p "$work/elsewhere"
line="\"$windows_root\\bbs\\quendrax.exe\" \"$windows_root\\logs\\binkley.log\""
line+=" \"$windows_root\\my logs\\maximus.log\""
batch "$W" "$work/elsewhere" "$line"
replace_text "$W" "$windows_root\\" ""
compare "drive letter" "$E" "$W" "$W/bbs" names

# A bare name, from the program's folder: the system names the executable,
# and the files beside it are found.
rm -f "$W"/bbs/quendrax.{asc,ans}
batch "$W" "$W/bbs" 'quendrax.exe ..\logs\binkley.log "..\my logs\maximus.log"'
replace_text "$W" '..\' ''
compare "bare name" "$E" "$W" "$W/bbs" names

# The configuration and the reports named by the long options, with
# backslashes, a blank, and the extensions appended to the base as given.
rm -f "$L"/bbs/quendrax.{asc,ans} "$W"/bbs/quendrax.{asc,ans}
for dir in "$L" "$W"; do
  cp examples/binkley.cfg "$dir/my logs/node.cfg"
  rm -f "$dir/my logs"/stats.ans.{asc,ans}
done
run_in "$L" "$L" bbs/quendrax --config "my logs/node.cfg" \
  --report="my logs/stats.ans" logs/binkley.log
line='bbs\quendrax.exe --config "my logs\node.cfg"'
line+=' --report="my logs\stats.ans" logs\binkley.log'
batch "$W" "$W" "$line"
compare "long options" "$L" "$W" "$W/bbs" names
for ext in asc ans; do
  reports=$((reports + 1))
  cmp "$L/my logs/stats.ans.$ext" "$W/my logs/stats.ans.$ext" ||
    fail "long options: stats.ans.$ext differs"
done

# No configuration beside the program: its name as typed, with the
# backslash, gives the one that is missing.
rm -f "$L"/bbs/quendrax.{cfg,asc,ans} "$W"/bbs/quendrax.{cfg,asc,ans}
run_in "$L" "$L" bbs/quendrax logs/binkley.log
batch "$W" "$W" 'bbs\quendrax.exe logs\binkley.log'
compare "no configuration" "$L" "$W" "$W/bbs" names
grep -q '^Can.t find bbs\\quendrax\.cfg!'$'\r''$' "$W/out" ||
  fail "no configuration: $(cat "$W/out")"

# A folder named as a log fails at opening, with the system's words, and
# the run goes on.
cp quendrax.cfg "$L/bbs/"
cp quendrax.cfg "$W/bbs/"
batch "$W" "$W" 'bbs\quendrax.exe "my logs" logs\binkley.log'
compared=$((compared + 1))
grep -q "^Can't open my logs, reason: Permission denied"$'\r'"\$" "$W/out" ||
  fail "folder as a log: $(cat "$W/out")"
[ "$(cat "$W/rc")" = 0 ] || fail "folder as a log: exit code $(cat "$W/rc")"

# The ZIP on its own: unpacked, with nothing else, it charts the examples.
Z=$work/zip
mkdir -p "$Z"
(cd "$Z" && cmake -E tar xf "$OLDPWD/$zip")
for f in quendrax.exe quendrax.cfg README.txt configuration.txt \
  examples/binkley.log examples/binkley.cfg; do
  [ -f "$Z/$f" ] || fail "the ZIP lacks $f"
done
rm -f "$L"/bbs/quendrax.{asc,ans}
run_in "$L" "$L" bbs/quendrax logs/binkley.log logs/maximus.log \
  logs/frontdoor.log
run_wine "$Z" "$Z" quendrax.exe 'examples\binkley.log' \
  'examples\maximus.log' 'examples\frontdoor.log'
replace_text "$Z" 'examples\' 'logs\'
compare "the ZIP" "$L" "$Z" "$Z" names

size=$(stat -c %s "$exe")
zipped=$(cmake -E tar tvf "$zip" | awk '$NF == "quendrax.exe" { print $5 }')
step "done: $compared runs compared ($reports report files)," \
  "$failures failed; quendrax.exe $size bytes, $zipped stripped in the ZIP"
[ "$failures" = 0 ]
