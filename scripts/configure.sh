#!/usr/bin/env bash
# Configures the build tree given as $1 (default build/) with Ninja. Further arguments (-D
# options) are applied to a tree configured before as well, so a changed option takes effect.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja "$@"
elif [ $# -gt 0 ]; then
    cmake -S "$root" -B "$build" "$@"
fi
