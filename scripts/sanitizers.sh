#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-san, apart from the tests' build) and
# runs the whole suite; the first report stops the test that made it. A tool
# for developers; CI does not run it.
#
#   scripts/sanitizers.sh [ctest arguments]     e.g. scripts/sanitizers.sh -j3 -L caja
#
# The build folder can be set with QUIMORA_BUILD (default build-san); the
# build's parallelism with CMAKE_BUILD_PARALLEL_LEVEL.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QUIMORA_BUILD:-build-san}
banderas="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

# Leaks are not hunted here: Qt keeps a few on purpose until exit. Set before
# building too, since listing the tests runs the test programs.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$banderas" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build"
cd "$build"
ctest --output-on-failure --timeout 300 "$@"
