#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang, AddressSanitizer and UBSan into build-fuzz/
# and runs each for SECONDS (default 60) on a working copy of its seed corpus; new inputs found
# are left in build-fuzz/corpus/NAME. With SECONDS 0 every seed input is replayed once instead (a
# regression run of seconds). Further arguments choose harnesses by name (fuzz_zip ...).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-60}
shift || true
VELLUMAR_SETUP_EXTRA="clang-14 libclang-rt-14-dev" "$root/scripts/setup.sh"
export CC=clang-14 CXX=clang++-14
"$root/scripts/configure.sh" "$root/build-fuzz" -DVELLUMAR_FUZZ=ON -DVELLUMAR_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build-fuzz" --target fuzzers
export LANG=C.UTF-8 VELLUMAR_CODEPAGE=936
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for corpus in "$root"/fuzz/corpus/*/; do
        names+=("$(basename "$corpus")")
    done
fi
status=0
for name in "${names[@]}"; do
    harness=$root/build-fuzz/bin/$name
    seeds=$root/fuzz/corpus/$name
    echo "== $name"
    log=$root/build-fuzz/$name.log
    mkdir -p "$root/build-fuzz/findings/$name"
    if [ "$seconds" = 0 ]; then
        # Replays each seed once; a crash or a finding fails the run.
        args=(-runs=0 "$seeds")
    else
        work=$root/build-fuzz/corpus/$name
        mkdir -p "$work"
        args=(-max_total_time="$seconds" -print_final_stats=1 "$work" "$seeds")
    fi
    if ! "$harness" -artifact_prefix="$root/build-fuzz/findings/$name/" "${args[@]}" >"$log" 2>&1; then
        status=1
        echo "FAILED, see $log"
    fi
    grep -E '^(stat::number_of_executed_units|SUMMARY|finding:)|Done [0-9]+ runs|ERROR' "$log" || true
done
exit $status
