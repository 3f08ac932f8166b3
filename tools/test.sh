#!/usr/bin/env bash
# Builds everything from nothing and runs every test: the format check, the ordinary build, the sanitizer build
# (address and undefined behaviour), and the threaded MIDI tests under the thread sanitizer.
# KZ_SKIP_SANITIZE=1 runs the ordinary build alone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/check-format.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure

if [ "${KZ_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKZ_SANITIZE=ON -DKZ_BUILD_BENCH=OFF
  cmake --build build-sanitize -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize -j "$jobs" --output-on-failure

  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKZ_TSAN=ON -DKZ_BUILD_BENCH=OFF
  cmake --build build-tsan -j "$jobs" --target test_Zub_Mac test_Platform_CoreMIDI test_e2e
  TSAN_OPTIONS=halt_on_error=1 \
    ctest --test-dir build-tsan -j "$jobs" --output-on-failure -R 'QueueStress|VirtualDelivery|NoAllocation|Notifications|AlsaKernel|EndToEndFullSpeed'
fi
