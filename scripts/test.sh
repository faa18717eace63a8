#!/usr/bin/env bash
# Builds Zavizov with its tests and runs every test; then runs the preview engine's tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan builds only those).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
jobs=$(nproc)
ctest --test-dir build --output-on-failure -j "$jobs"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON >/dev/null
cmake --build build-asan --target engine_tests
ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -L engine --output-on-failure -j "$jobs"
