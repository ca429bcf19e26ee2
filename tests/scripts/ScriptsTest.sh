#!/usr/bin/env bash
# Runs run.sh and scripts/configure.sh from a copy of the tree whose setup step, cmake and
# reader are stand-ins that record how they were called.
set -euo pipefail
source_root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect() {  # expect WHAT EXPECTED ACTUAL
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1"
        echo "  expected: $2"
        echo "  actual:   $3"
        failures=$((failures + 1))
    fi
}

tree=$work/tree
mkdir -p "$tree/scripts" "$tree/build/bin" "$work/stubs" "$work/caller/books"
cp "$source_root/run.sh" "$tree/"
cp "$source_root/scripts/configure.sh" "$tree/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/setup.sh"
# The reader stand-in prints its arguments and the folder it was started in.
printf '#!/bin/sh\necho "$PWD $*"\n' >"$tree/build/bin/vellumar"
# cmake records its arguments; a configure call writes build.ninja as the real one does.
cat >"$work/stubs/cmake" <<'STUB'
#!/bin/sh
echo "$*" >>"$CMAKE_LOG"
if [ "$1" = "-S" ]; then
    mkdir -p "$4" && touch "$4/build.ninja"
fi
STUB
chmod +x "$tree/run.sh" "$tree/scripts/"*.sh "$tree/build/bin/vellumar" "$work/stubs/cmake"
export PATH="$work/stubs:$PATH" CMAKE_LOG=$work/cmake.log

# A relative FILE names a file of the caller's folder.
caller=$work/caller
output=$(cd "$caller" && "$tree/run.sh" books/a.txt)
expect "run.sh passes a relative FILE from the caller's folder" "$caller books/a.txt" "$output"
output=$(cd "$caller" && "$tree/run.sh")
expect "run.sh without FILE opens the sample book" \
    "$caller $tree/build/bin/data/sample/poems.txt" "$output"

# A configured tree takes new -D options; without options it is left alone.
rm -f "$work/cmake.log" "$tree/build/build.ninja"
"$tree/scripts/configure.sh" "$work/b"
"$tree/scripts/configure.sh" "$work/b"
"$tree/scripts/configure.sh" "$work/b" -DVELLUMAR_TSAN=ON
expect "configure.sh configures once and applies later -D options" \
    "-S $tree -B $work/b -G Ninja
-S $tree -B $work/b -DVELLUMAR_TSAN=ON" "$(cat "$work/cmake.log")"

[ $failures -eq 0 ] && echo "all script checks passed"
exit $failures
