#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it into a temporary folder and runs the
# installed tool and plug-ins from there, so that an install finds its own files wherever it is.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen LANG=C.UTF-8
mkdir -m 700 "$work/runtime"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The package; cpack first brings the build up to date (a no-op after a full build).
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" \
    >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $work/out"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = vellumar ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libc6 libqt6widgets6 libqt6network6 libarchive13 libxml2 libpoppler \
    qt6-qpa-plugins; do
    [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
usr=$root/usr
for file in bin/vellumar bin/vellumar-tool \
    lib/vellumar/vmrrar.so lib/vellumar/vmrhtm.so lib/vellumar/vmrpdf.so \
    share/vellumar/sample/poems.txt \
    share/applications/Vellumar.desktop share/metainfo/org.vellumar.Vellumar.metainfo.xml \
    share/icons/hicolor/scalable/apps/vellumar.svg share/icons/hicolor/48x48/apps/vellumar.png \
    share/icons/hicolor/256x256/apps/vellumar.png; do
    [ -f "$usr/$file" ] || fail "missing /usr/$file"
done
# Every help page shipped in the source tree is installed.
if [ -d "$source/data/help" ]; then
    (cd "$source/data/help" && find . -type f) | while read -r page; do
        [ -f "$usr/share/vellumar/help/$page" ] || fail "missing help page $page"
    done
fi
# Help > License Agreement opens the license that ships, from the installed help folder.
cmp -s "$source/LICENSE" "$usr/share/vellumar/help/License.txt" || fail "license in the help folder"
grep -q "<project_license>GPL-3.0-or-later</project_license>" \
    "$usr/share/metainfo/org.vellumar.Vellumar.metainfo.xml" || fail "license in the AppStream data"
if grep -rl "example\.org" "$usr" >/dev/null; then
    fail "a placeholder address ships: $(grep -rl 'example\.org' "$usr" | head -n 3)"
fi
if ldd "$usr/bin/vellumar" "$usr/bin/vellumar-tool" "$usr"/lib/vellumar/*.so | grep -q "not found"; then
    fail "unresolved libraries"
fi
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$usr/share/applications/Vellumar.desktop"
fi
appstreamcli validate --no-net "$usr/share/metainfo/org.vellumar.Vellumar.metainfo.xml" >/dev/null ||
    fail "AppStream metadata"

# The installed tool reads the sample book and, through the installed plug-ins, HTML, PDF and
# RAR.
tool=$usr/bin/vellumar-tool
"$tool" pages "$usr/share/vellumar/sample/poems.txt" --width 400 --lines 20 \
    --char-width 8 --wide-width 16 | grep -q . || fail "pages of the sample book"

printf '<html><body><p>Installed converter</p></body></html>' >"$work/page.html"
[ "$("$tool" load "$work/page.html" | tr -d '\r')" = "Installed converter" ] ||
    fail "HTML through the installed vmrhtm.so"

pdf=$work/book.pdf
{
    printf '%%PDF-1.4\n'
    printf '1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n'
    printf '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n'
    printf '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] '
    printf '/Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >> endobj\n'
    printf '4 0 obj << /Length 44 >> stream\nBT /F1 12 Tf 20 100 Td (Installed PDF) Tj ET\nendstream endobj\n'
    printf '5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n'
    printf 'trailer << /Root 1 0 R >>\n%%%%EOF\n'
} >"$pdf"
"$tool" load "$pdf" --type PDF | grep -q "Installed PDF" || fail "PDF through the installed vmrpdf.so"

rar=$source/../shared/fixtures/rar/libarchive-test_read_format_rar.rar
if [ -f "$rar" ]; then
    [ "$("$tool" load "$rar|test.txt" | tr -d '\r')" = "test text document" ] ||
        fail "RAR through the installed vmrrar.so"
else
    echo "no RAR fixture at $rar: RAR step skipped"
fi
echo "package $(basename "$deb") installs and runs from $root"
