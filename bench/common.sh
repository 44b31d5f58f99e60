# Shared by bench/run.sh and bench/profile.sh (sourced, not run): building
# the program into a work folder, and the generated logs, made once and
# reused. Expects $repo, $seed and a work folder.

# Builds `type` in `build` and copies the binary and the benchmark
# configuration into `work`; prints the build's output only on failure.
build_into() {
  local type=$1 build=$2 work=$3
  echo "building $type in $build ..." >&2
  if ! { cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE="$type" \
           -DQUENDRAX_TESTS=OFF &&
         cmake --build "$build" -j "$(nproc)"; } >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    exit 1
  fi
  cp "$build/quendrax" "$work/quendrax"
  cp "$repo/bench/quendrax.cfg" "$work/quendrax.cfg"
}

generator_hash=$(sha256sum "$repo/bench/generate_log.py" | cut -c1-8)

# The name of the log of a mode and size in MiB in folder `dir`, generated
# unless already there; logs of an older generator are removed.
log_in() {
  local dir=$1 mode=$2 mib=$3
  local name=$mode-${mib}MiB-seed$seed-$generator_hash.log
  if [[ ! -f $dir/$name ]]; then
    rm -f "$dir/$mode-${mib}MiB-seed$seed-"*.log
    echo "generating $name ..." >&2
    python3 "$repo/bench/generate_log.py" --mode "$mode" --size "${mib}M" \
      --seed "$seed" --out "$dir/$name.part"
    mv "$dir/$name.part" "$dir/$name"
  fi
  echo "$name"
}
