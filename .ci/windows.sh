#!/usr/bin/env bash
# The Windows build in CI: cross-compiles quendrax.exe and the unit tests
# with MinGW-w64, runs the tests under Wine, then runs quendrax.exe under
# Wine on every example log and configuration next to the Linux program,
# started at the same moment, and compares the two .asc and .ans byte for
# byte, the exit codes, and the console output apart from its line ends.
# The web pages of --html are compared the same way.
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
[ -f /usr/x86_64-w64-mingw32/include/zlib.h ] || need+=(libz-mingw-w64-dev)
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

step "web pages on both systems"
# The page of every example log with its configuration, over the whole day
# and across midnight, next to the reports: the same bytes on both.
for cfg in quendrax.cfg examples/*.cfg; do
  setup "$L" "$linux_exe" "$cfg"
  setup "$W" "$exe" "$cfg"
  for switches in "" "/w22-6"; do
    for log in examples/*.log; do
      rm -f "$L/bbs/page.html" "$W/bbs/page.html"
      # shellcheck disable=SC2086
      both "$cfg $switches $log --html" $switches --html bbs/page.html \
        "logs/$(basename "$log")"
      if [ -e "$L/bbs/page.html" ] || [ -e "$W/bbs/page.html" ]; then
        reports=$((reports + 1))
        cmp "$L/bbs/page.html" "$W/bbs/page.html" ||
          fail "$cfg $switches $log: page.html differs"
      fi
    done
  done
done

step "figure files on both systems"
# The files of --json and --csv beside the reports: the same bytes from
# both programs, for a day, a window and one past midnight, and line mode.
for pair in "quendrax.cfg binkley.log" "examples/frontdoor.cfg frontdoor.log" \
  "examples/binkd-lines.cfg binkd.log"; do
  read -r cfg log <<<"$pair"
  setup "$L" "$linux_exe" "$cfg"
  setup "$W" "$exe" "$cfg"
  for switches in "" "/w8-18" "/w22-6 /l-1"; do
    rm -f "$L"/figures.{json,csv} "$W"/figures.{json,csv}
    # shellcheck disable=SC2086
    both "$cfg $switches figure files" $switches --json figures.json \
      --csv=figures.csv "logs/$log"
    for file in figures.json figures.csv; do
      reports=$((reports + 1))
      cmp "$L/$file" "$W/$file" || fail "$cfg $switches: $file differs"
    done
  done
done

step "gzip logs, other compressions, byte-order marks on both systems"
# Rotated logs gzipped (two of them as one file of two members), one cut
# short and one compressed otherwise; then the configuration saved with
# Notepad's byte-order mark, and in UTF-16, which ends the run.
for dir in "$L" "$W"; do
  [ "$dir" = "$L" ] && setup "$L" "$linux_exe" examples/binkd.cfg
  [ "$dir" = "$W" ] && setup "$W" "$exe" examples/binkd.cfg
  gzip -n -c examples/binkd.log >"$dir/logs/binkd.log.2.gz"
  { gzip -n -c examples/node1.log; gzip -n -c examples/node2.log; } \
    >"$dir/logs/nodes.gz"
  head -c 300 "$dir/logs/binkd.log.2.gz" >"$dir/logs/cut.gz"
  printf '\375\067\172\130\132\000\000' >"$dir/logs/old.log.xz"
done
both "gzip log" logs/binkd.log.2.gz
both "gzip members, cut short, xz" logs/nodes.gz logs/cut.gz logs/old.log.xz \
  logs/binkd.log
for dir in "$L" "$W"; do
  printf '\357\273\277' | cat - examples/binkd.cfg | sed 's/$/\r/' \
    >"$dir/bbs/quendrax.cfg"
done
both "configuration with a byte-order mark" logs/binkd.log
for dir in "$L" "$W"; do
  iconv -f UTF-8 -t UTF-16 examples/binkd.cfg >"$dir/bbs/quendrax.cfg"
done
rm -f "$L"/bbs/quendrax.{asc,ans} "$W"/bbs/quendrax.{asc,ans}
run_in "$L" "$L" bbs/quendrax logs/binkd.log
run_wine "$W" "$W" 'bbs\quendrax.exe' logs/binkd.log
# Windows names the configuration by its full path, Linux as started.
replace_text "$W" "$(winepath -w "$W")\\" ''
compare "UTF-16 configuration" "$L" "$W" "$W/bbs" names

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
# Only Linux has a second place to look, which its next line names.
sed -i '/^Can.t find \/etc\/quendrax\/quendrax\.cfg either/d' "$L/out"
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

# The ZIP on its own. It holds the example configuration under a name of
# its own, so that it never replaces an edited quendrax.cfg, and the sysop's
# guide as plain text with CR LF line ends.
Z=$work/zip
mkdir -p "$Z"
(cd "$Z" && cmake -E tar xf "$OLDPWD/$zip")
for f in quendrax.exe quendrax.cfg.example README.txt configuration.txt \
  examples/binkley.log examples/binkley.cfg; do
  [ -f "$Z/$f" ] || fail "the ZIP lacks $f"
done
[ ! -e "$Z/quendrax.cfg" ] || fail "the ZIP holds a quendrax.cfg"
compared=$((compared + 1))
if grep -q $'[^\r]$' "$Z/README.txt" || grep -q '^$' "$Z/README.txt"; then
  fail "README.txt has a line that does not end in CR LF"
fi
# Markdown's marks: code fences and spans, headings, emphasis, links, tables.
if grep -nE '`|^#|\*\*|\]\(|^ *\||^(=+|-+)'$'\r''$' "$Z/README.txt" >&2; then
  fail "README.txt holds Markdown"
fi

# Unpacked with nothing else, the program says which file to copy.
run_wine "$Z" "$Z" quendrax.exe 'examples\binkley.log'
zip_root=$(winepath -w "$Z")
expected="Can't find $zip_root\\quendrax.cfg!"$'\r\n'
expected+="Copy $zip_root\\quendrax.cfg.example to $zip_root\\quendrax.cfg"
expected+=" and edit it."$'\r\n'
compared=$((compared + 1))
[ "$(cat "$Z/rc")" = 2 ] || fail "the ZIP without quendrax.cfg: exit code $(cat "$Z/rc")"
[ "$(cat "$Z/out" && echo .)" = "$expected." ] ||
  fail "the ZIP without quendrax.cfg: $(od -c "$Z/out" | head -20)"

# Copied as README.txt says, the example charts the example logs.
batch "$Z" "$Z" 'copy quendrax.cfg.example quendrax.cfg >nul'
cmp -s "$Z/quendrax.cfg" quendrax.cfg || fail "the example copied differs"
rm -f "$L"/bbs/quendrax.{asc,ans}
run_in "$L" "$L" bbs/quendrax logs/binkley.log logs/maximus.log \
  logs/frontdoor.log
run_wine "$Z" "$Z" quendrax.exe 'examples\binkley.log' \
  'examples\maximus.log' 'examples\frontdoor.log'
replace_text "$Z" 'examples\' 'logs\'
compare "the ZIP" "$L" "$Z" "$Z" names

# An upgrade: a newer ZIP unpacked over a BBS folder keeps the sysop's
# edited configuration, and the nightly batch lines of README.txt copy the
# reports only when a new chart was written.
U=$work/upgrade
mkdir -p "$U/logs" "$U/text"
cp examples/binkley.cfg "$U/quendrax.cfg"
(cd "$U" && cmake -E tar xf "$OLDPWD/$zip")
compared=$((compared + 1))
cmp -s "$U/quendrax.cfg" examples/binkley.cfg ||
  fail "unpacking the ZIP replaced an edited quendrax.cfg"
nightly=('cd /d "'"$(winepath -w "$U")"'"' 'quendrax.exe /d7 logs\binkley.log'
  'if errorlevel 1 goto nostats' 'copy /y quendrax.ans text\stats.ans >nul'
  'copy /y quendrax.asc text\stats.asc >nul' ':nostats')
grep -qF 'quendrax.exe /d7 logs\binkley.log' "$Z/README.txt" ||
  fail "README.txt no longer holds the nightly lines tried here"
# The log of the night is missing: no new chart, nothing copied.
batch "$U" "$work" "${nightly[@]}"
compared=$((compared + 1))
[ "$(cat "$U/rc")" = 9 ] || fail "nightly, log missing: exit code $(cat "$U/rc")"
[ ! -e "$U/text/stats.ans" ] || fail "nightly, log missing: a report was copied"
# The example log dated yesterday and today, so that /d7 keeps it.
yesterday=$(LC_ALL=C date -d yesterday '+%d %b')
today=$(LC_ALL=C date '+%d %b')
sed "s/ 18 Sep / $yesterday /; s/ 19 Sep / $today /" examples/binkley.log \
  >"$U/logs/binkley.log"
batch "$U" "$work" "${nightly[@]}"
compared=$((compared + 1))
[ "$(cat "$U/rc")" = 0 ] || fail "nightly: exit code $(cat "$U/rc")"
for ext in asc ans; do
  reports=$((reports + 1))
  cmp -s "$U/quendrax.$ext" "$U/text/stats.$ext" ||
    fail "nightly: text\\stats.$ext is not the new quendrax.$ext"
done

size=$(stat -c %s "$exe")
zipped=$(cmake -E tar tvf "$zip" | awk '$NF == "quendrax.exe" { print $5 }')
step "done: $compared runs compared ($reports report files)," \
  "$failures failed; quendrax.exe $size bytes, $zipped stripped in the ZIP"
[ "$failures" = 0 ]
