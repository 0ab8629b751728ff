#!/usr/bin/env bash
# Sets everything up and runs every test: the plain build, every fuzz target
# for a bounded time (KAVRO_FUZZ_SECONDS in all, default 180), the threaded
# host test under ThreadSanitizer, then the whole suite under AddressSanitizer
# + UndefinedBehaviorSanitizer (LeakSanitizer included).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

run_suite() {
  local dir=$1; shift
  mkdir -p "$dir"
  if ! { cmake -S . -B "$dir" "$@" && cmake --build "$dir" -j"$jobs"; } >"$dir/build.log" 2>&1; then
    tail -n 200 "$dir/build.log"
    echo "build failed in $dir" >&2
    return 1
  fi
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

echo "== release build"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== fuzzing (every target, ${KAVRO_FUZZ_SECONDS:-180} s in all)"
KAVRO_FUZZ_JOBS=$jobs scripts/fuzz.sh "${KAVRO_FUZZ_SECONDS:-180}"
echo "== thread sanitizer (handles shared across threads)"
mkdir -p build-tsan
if ! { cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVRO_TSAN=ON &&
       cmake --build build-tsan -j"$jobs" --target kavro_ffi_tests; } >build-tsan/build.log 2>&1; then
  tail -n 200 build-tsan/build.log
  echo "build failed in build-tsan" >&2
  exit 1
fi
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/ffi/kavro_ffi_tests --gtest_filter='*Thread*'
echo "== sanitizer build (ASan + UBSan)"
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DKAVRO_SANITIZE=ON
