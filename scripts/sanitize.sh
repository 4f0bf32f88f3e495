#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (float-cast-overflow included) into build-san/ and runs every test there.
# Any finding stops its test and fails it.  The benchmarks are left out:
# they are built (and run by hand) in the release build only.
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-fsanitize=address,undefined -fsanitize=float-cast-overflow -fno-omit-frame-pointer"
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$flags" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DBUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-san -j"$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cd build-san
ctest --output-on-failure -j"$(nproc)" --timeout 900
