#!/usr/bin/env bash
# Builds the benchmarks in Release and runs every one of them, printing their figures.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
VELLUMAR_SETUP_EXTRA="opencc" scripts/setup.sh
scripts/configure.sh "$root/build-bench" -DCMAKE_BUILD_TYPE=Release
cmake --build build-bench
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/vellumar-runtime-$(id -u)}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
status=0
for program in build-bench/bin/bench_*; do
    [ -x "$program" ] || continue
    echo "== $(basename "$program")"
    "$program" "$@" || status=1
done
exit $status
