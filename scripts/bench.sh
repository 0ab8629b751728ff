#!/usr/bin/env bash
# Builds Release with the benchmarks and runs them; extra arguments go to
# the benchmark runner (e.g. --benchmark_filter=Search). Then checks that
# resident memory stays flat over ten million parse and search calls.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
dir=build-bench
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DKAVRO_BENCH=ON -DKAVRO_TESTS=OFF >/dev/null
cmake --build "$dir" -j"${KAVRO_JOBS:-3}" --target kavro_bench kavro_rss_check >/dev/null
"$dir/bench/kavro_bench" "$@"
"$dir/bench/kavro_rss_check"
