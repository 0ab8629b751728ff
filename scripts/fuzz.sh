#!/usr/bin/env bash
# Builds the fuzz targets (clang 14, libFuzzer, ASan + UBSan) and runs each
# for a share of a bounded time, starting from a scratch copy of its seed
# corpus (the committed corpus is never grown here).
#
#   scripts/fuzz.sh [total-seconds [target...]]
#
# total-seconds defaults to 180, split evenly over the targets run (all by
# default). A crash, leak, timeout or out-of-memory input is copied into
# fuzz/regressions/<target>/, where the main build's CTest replays it, and
# the script exits non-zero. Environment: KAVRO_FUZZ_BUILD (build directory,
# default build-fuzz), KAVRO_FUZZ_JOBS (build jobs, default 2), KAVRO_WERROR
# (ON: warnings are errors, as in CI).
set -euo pipefail
cd "$(dirname "$0")/.."

total=${1:-180}
shift || true
build=${KAVRO_FUZZ_BUILD:-build-fuzz}
jobs=${KAVRO_FUZZ_JOBS:-2}

if ! [[ $total =~ ^[0-9]+$ ]] || ((total == 0)); then
  echo "usage: scripts/fuzz.sh [total-seconds [target...]]" >&2
  exit 2
fi

mkdir -p "$build"
if ! { cmake -S fuzz -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 \
         -DKAVRO_WERROR="${KAVRO_WERROR:-OFF}" &&
       cmake --build "$build" -j"$jobs"; } >"$build/build.log" 2>&1; then
  tail -n 100 "$build/build.log"
  echo "fuzz build failed in $build" >&2
  exit 1
fi

if (($# > 0)); then
  targets=("$@")
else
  targets=()
  for source in fuzz/lib/*_fuzzer.cc fuzz/ffi/*_fuzzer.cc; do
    name=$(basename "$source" .cc)
    targets+=("${name%_fuzzer}")
  done
fi
per_target=$((total / ${#targets[@]}))
((per_target > 0)) || per_target=1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failed=()
for target in "${targets[@]}"; do
  exe=$build/${target}_fuzzer
  if [[ ! -x $exe ]]; then
    echo "no such fuzz target: $target" >&2
    failed+=("$target")
    continue
  fi
  # Search reads longer texts than the other targets.
  max_len=4096
  [[ $target == search ]] && max_len=16384
  work=$scratch/$target
  mkdir -p "$work/corpus" "$work/artifacts"
  if [[ -d fuzz/corpus/$target ]]; then cp -R "fuzz/corpus/$target/." "$work/corpus/"; fi
  echo "== $target: ${per_target}s"
  status=0
  "$exe" -max_total_time="$per_target" -max_len="$max_len" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" \
    >"$work/log" 2>&1 || status=$?
  grep -E '^#[0-9]+[[:space:]]+DONE|^Done [0-9]+ runs' "$work/log" || true
  if ((status != 0)) || compgen -G "$work/artifacts/*" >/dev/null; then
    tail -n 60 "$work/log"
    mkdir -p "fuzz/regressions/$target"
    for artifact in "$work/artifacts"/*; do
      [[ -e $artifact ]] || continue
      cp "$artifact" "fuzz/regressions/$target/"
      echo "kept fuzz/regressions/$target/$(basename "$artifact")"
      # A CI clone is thrown away: print the input so it can be kept from the log.
      echo "base64 of $(basename "$artifact"): $(base64 -w0 "$artifact")"
    done
    failed+=("$target")
  fi
done

if ((${#failed[@]} > 0)); then
  echo "fuzzing found problems in: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing found nothing"
