#!/usr/bin/env bash
# Builds the libFuzzer binaries with clang and runs each for a while: tools/fuzz.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKZ_FUZZ=ON -DKZ_SANITIZE=ON -DKZ_BUILD_BENCH=OFF -DKZ_WERROR=OFF
cmake --build build-fuzz -j "$(nproc)"
for bin in build-fuzz/fuzz/*/fuzz_*; do
  case "$bin" in *_corpus) continue ;; esac
  name=$(basename "$bin"); name=${name#fuzz_}
  work="build-fuzz/corpus-$name"; mkdir -p "$work"
  "$bin" -max_total_time="$seconds" "$work" "fuzz/$name/corpus"
done
