#!/usr/bin/env bash
# Builds the reader and starts it on FILE or FOLDER (the bundled sample book when none is given).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
scripts/setup.sh
scripts/configure.sh "$root/build"
cmake --build build --target vellumar
# With no argument the sample book is opened, whatever book the last run ended in.
if [ $# -eq 0 ]; then
    set -- "$root/build/bin/data/sample/poems.txt"
fi
exec build/bin/vellumar "$@"
