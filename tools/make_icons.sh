#!/usr/bin/env bash
# Draws the PNG icons of data/icons/ with ImageMagick, shape for shape as vellumar.svg beside
# them (ImageMagick on Debian reads no SVG without extra delegates). Run it after changing the SVG.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
for size in 48 128 256; do
    scale=$(awk "BEGIN { print $size / 64 }")
    convert -size "${size}x${size}" xc:none -draw "
        scale $scale,$scale
        fill #3b4a6b roundrectangle 2,6 62,58 5,5
        fill #ffffaa roundrectangle 6,10 31,54 2,2
        fill #ffffaa roundrectangle 33,10 58,54 2,2
        fill #c9c98a rectangle 29,10 35,54
        stroke #7a8fb8 stroke-width 1.5
        line 9,20 28,20  line 9,26 28,26  line 9,32 28,32  line 9,38 28,38  line 9,44 22,44
        line 36,20 55,20  line 36,26 55,26  line 36,32 55,32  line 36,38 49,38
        fill none stroke #9aa3ad stroke-width 2.5
        ellipse 32,16 5,2.5 0,360  ellipse 32,26 5,2.5 0,360
        ellipse 32,38 5,2.5 0,360  ellipse 32,48 5,2.5 0,360" \
        -strip "PNG32:$root/data/icons/vellumar-$size.png"
done
