#!/usr/bin/env bash
# Builds the reader and starts it on FILE or FOLDER (the bundled sample book when none is given).
# A relative FILE is taken from the folder run.sh was called from, as any command does.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
"$root/scripts/configure.sh" "$root/build"
cmake --build "$root/build" --target vellumar
# With no argument the sample book is opened, whatever book the last run ended in.
if [ $# -eq 0 ]; then
    set -- "$root/build/bin/data/sample/poems.txt"
fi
exec "$root/build/bin/vellumar" "$@"
