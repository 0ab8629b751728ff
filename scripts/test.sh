#!/usr/bin/env bash
# Sets everything up and runs every test, each build with warnings as errors
# (KAVRO_WERROR):
#   - the release build (RelWithDebInfo) and its whole suite;
#   - the quick start's build (Release, the default build type), tests
#     included, built but not run: the build a newcomer makes, at -O3, where
#     some warnings appear that -O2 does not show;
#   - the install check: the C host built against an installed tree alone,
#     through pkg-config and through find_package(kavro);
#   - every fuzz target for a bounded time (KAVRO_FUZZ_SECONDS in all,
#     default 180);
#   - the whole suite under ThreadSanitizer, so that every test that starts
#     threads, the core's and the C interface's alike, runs under it without
#     being listed anywhere;
#   - the whole suite under AddressSanitizer + UndefinedBehaviorSanitizer
#     (LeakSanitizer included).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

build_tree() {
  local dir=$1; shift
  mkdir -p "$dir"
  if ! { cmake -S . -B "$dir" -DKAVRO_WERROR=ON "$@" &&
         cmake --build "$dir" -j"$jobs"; } >"$dir/build.log" 2>&1; then
    tail -n 200 "$dir/build.log"
    echo "build failed in $dir" >&2
    return 1
  fi
}

run_suite() {
  build_tree "$@"
  ctest --test-dir "$1" --output-on-failure -j"$jobs"
}

echo "== release build"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== quick-start build (Release, tests included)"
build_tree build-release -DCMAKE_BUILD_TYPE=Release
echo "== install check"
tests/install/check.sh build
echo "== fuzzing (every target, ${KAVRO_FUZZ_SECONDS:-180} s in all)"
KAVRO_WERROR=ON KAVRO_FUZZ_JOBS=$jobs scripts/fuzz.sh "${KAVRO_FUZZ_SECONDS:-180}"
echo "== thread sanitizer (the whole suite)"
TSAN_OPTIONS=halt_on_error=1 run_suite build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVRO_TSAN=ON
echo "== sanitizer build (ASan + UBSan)"
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DKAVRO_SANITIZE=ON
