#!/usr/bin/env bash
# Builds the libFuzzer binaries with clang, the libraries they call instrumented for coverage as well, and runs
# each target for a while: tools/fuzz.sh [seconds per target] [target ...]
# Each run starts from the target's corpus (fuzz/<name>/corpus) and keeps what it finds in
# build-fuzz/corpus-<name>; the coverage at the start and at the end of every run is summed up last.
# tools/fuzz.sh --merge [target ...] minimises what the runs found, by the code edges each input reaches, into
# fuzz/<name>/corpus-new for review: keep there only what reaches code the committed corpus does not.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

merge=false
if [ "${1:-}" = "--merge" ]; then merge=true; shift; fi
seconds=60
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then seconds=$1; shift; fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/*/; do [ -f "$dir/target.cpp" ] && targets+=("$(basename "$dir")"); done
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKZ_FUZZ=ON -DKZ_SANITIZE=ON -DKZ_BUILD_BENCH=OFF -DKZ_WERROR=OFF >/dev/null
cmake --build build-fuzz -j "${KZ_JOBS:-4}" --target "${targets[@]/#/fuzz_}"

summary=()
failed=0
for name in "${targets[@]}"; do
  bin=$(find build-fuzz/fuzz -name "fuzz_$name" -type f -perm -u+x | head -n 1)
  work="build-fuzz/corpus-$name"
  mkdir -p "$work"
  if $merge; then
    rm -rf "fuzz/$name/corpus-new" && mkdir -p "fuzz/$name/corpus-new"
    "$bin" -merge=1 -use_counters=0 "fuzz/$name/corpus-new" "fuzz/$name/corpus" "$work" 2>&1 | tail -n 1
    continue
  fi
  log="build-fuzz/fuzz-$name.log"
  # A crash stops only its own target: the input is written beside the log, the others still run.
  if ! "$bin" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="build-fuzz/$name-" \
      "$work" "fuzz/$name/corpus" 2>"$log"; then
    tail -n 30 "$log"
    summary+=("$(printf '%-16s FAILED, see %s' "$name" "$log")")
    failed=1
    continue
  fi
  start=$(grep -m 1 -o 'INITED cov: [0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  end=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || echo '?')
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  summary+=("$(printf '%-16s coverage %6s -> %6s   runs %s' "$name" "$start" "$end" "$runs")")
done
[ ${#summary[@]} -gt 0 ] && printf '%s\n' "${summary[@]}"
exit $failed
