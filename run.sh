#!/usr/bin/env bash
# Builds the reader and starts it on FILE or FOLDER (the bundled sample book when none is given).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
scripts/setup.sh
scripts/configure.sh "$root/build"
cmake --build build --target vellumar
exec build/bin/vellumar "$@"
