#!/usr/bin/env bash
# Builds the sample book data/sample/poems.txt: Tang and Song poems from Debian's fortunes-zh
# (public domain), colour codes stripped and converted to GBK with CR LF line ends, after a
# short English passage. Run from anywhere; the output is committed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fortunes=/usr/share/games/fortunes
out="$root/data/sample/poems.txt"
for f in tang300 song100; do
    if [[ ! -r "$fortunes/$f" ]]; then
        echo "make_sample_book: $fortunes/$f is missing (apt-get install fortunes-zh)" >&2
        exit 1
    fi
done

{
    cat <<'TEXT'
Poems of the Tang and Song

This little book gathers poems of the Tang and Song dynasties, more than a thousand years old and free for everyone to read. It is here so that the reader has a real book to open at once: turn the pages with Page Up and Page Down, the left and right arrow keys, the space bar or the mouse wheel, or click near the left or right edge of a page; Home and End go to the first and last page, and the up and down arrow keys open the previous and next book of the folder. Drag across the text to select it.

Each poem begins with its title and its poet, followed by its lines. A blank line separates one poem from the next.

TEXT
    for f in tang300 song100; do
        # Strip ANSI colour codes, turn fortune separators into blank lines, and replace the two
        # characters GBK lacks: the katakana middle dot and one rare ideograph (as the geta mark).
        sed -e 's/\x1b\[[0-9;]*m//g' -e 's/^%$//' -e 's/\xe3\x83\xbb/\xc2\xb7/g' \
            -e 's/\xf0\xa1\xb5\x93/\xe3\x80\x93/g' "$fortunes/$f"
        echo
    done
} | iconv -f UTF-8 -t GBK | sed -e 's/$/\r/' >"$out.tmp"
mv "$out.tmp" "$out"
echo "wrote $out ($(wc -c <"$out") bytes)"
