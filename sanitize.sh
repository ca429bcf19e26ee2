#!/usr/bin/env bash
# Builds every test suite under the sanitizers and runs it through CTest: ThreadSanitizer into
# build-tsan/, AddressSanitizer with UndefinedBehaviorSanitizer into build-asan/.
#   ./sanitize.sh [tsan] [asan] [-- CTEST ARGS]     (both when none is named)
# Reports the sanitizers cannot avoid are suppressed in tests/sanitizers/, each with its reason.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
kinds=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    kinds+=("$1")
    shift
done
[ "${1:-}" = "--" ] && shift
[ ${#kinds[@]} -gt 0 ] || kinds=(tsan asan)

"$root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/vellumar-runtime-$(id -u)}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
supp=$root/tests/sanitizers
export TSAN_OPTIONS="suppressions=$supp/tsan.supp halt_on_error=1 second_deadlock_stack=1"
export ASAN_OPTIONS="detect_leaks=1 strict_string_checks=1 check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1"

status=0
for kind in "${kinds[@]}"; do
    case $kind in
        tsan) option=-DVELLUMAR_TSAN=ON ;;
        asan) option=-DVELLUMAR_ASAN=ON ;;
        *) echo "unknown sanitizer: $kind (tsan or asan)" >&2; exit 2 ;;
    esac
    build=$root/build-$kind
    echo "== $kind: $build"
    "$root/scripts/configure.sh" "$build" "$option" -DVELLUMAR_BUILD_BENCH=OFF
    cmake --build "$build"
    ctest --test-dir "$build" --output-on-failure --timeout 1200 "$@" || status=1
done
exit $status
