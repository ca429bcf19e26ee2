#!/usr/bin/env python3
"""Writes documents built to exhaust a converter, for measuring the program by hand.

  entity.epub  an EPUB whose package title repeats one 50 KB internal entity 50,000 times
  big.html     a plain HTML page of the given size in MB (default 200)
  bomb.pdf     a one-page PDF whose content stream inflates to many MB of text operators

Usage: hostile_documents.py FOLDER [--html-mb N] [--pdf-mb N]
The files go to FOLDER (use /tmp and delete them afterwards: the HTML page is large).

       hostile_documents.py --seeds REPO
writes small relatives of them into the fuzzing corpora of the repository at REPO.
"""

import argparse
import os
import zipfile
import zlib


def entity_epub(path, entity_bytes=50_000, references=50_000):
    # A fixed time stamp keeps the written file the same from run to run.
    entity = "x" * entity_bytes
    package = (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<!DOCTYPE package [<!ENTITY e "{entity}">]>\n'
        '<package xmlns="http://www.idpf.org/2007/opf" version="3.0">'
        '<metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>'
        + "&e;" * references
        + "</dc:title></metadata><manifest>"
        '<item id="c1" href="c1.xhtml" media-type="application/xhtml+xml"/>'
        '</manifest><spine><itemref idref="c1"/></spine></package>'
    )
    container = (
        '<?xml version="1.0"?><container version="1.0" '
        'xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles>'
        '<rootfile full-path="content.opf" media-type="application/oebps-package+xml"/>'
        "</rootfiles></container>"
    )
    chapter = (
        '<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml">'
        "<head><title>One</title></head><body><p>First words.</p></body></html>"
    )
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as book:
        for name, text in [
            ("mimetype", "application/epub+zip"),
            ("META-INF/container.xml", container),
            ("content.opf", package),
            ("c1.xhtml", chapter),
        ]:
            member = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            member.compress_type = zipfile.ZIP_STORED if name == "mimetype" else zipfile.ZIP_DEFLATED
            book.writestr(member, text)


def big_html(path, megabytes):
    paragraph = b"<p>" + b"word " * 40 + b"</p>\n"
    with open(path, "wb") as page:
        page.write(b"<html><head><title>Big</title></head><body>\n")
        for _ in range(megabytes * (1 << 20) // len(paragraph)):
            page.write(paragraph)
        page.write(b"</body></html>\n")


def pdf(path, content):
    stream = zlib.compress(content, 9)
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R "
        b"/Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(stream)
        + stream
        + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1,
        xref,
    )
    with open(path, "wb") as file:
        file.write(out)


def pdf_bomb_content(megabytes):
    # Lines of text walking down the page and starting again at the top: every glyph lands on
    # the page, so nothing is thrown away before the text is laid out.
    line = b"0 -10 Td (The quick brown fox jumps over the lazy dog again and again) Tj\n"
    page = b"1 0 0 1 20 790 Tm\n" + line * 78
    body = page * (megabytes * (1 << 20) // len(page) + 1)
    return b"BT /F1 8 Tf\n" + body + b"ET\n"


def seeds(repo):
    corpus = os.path.join(repo, "fuzz", "corpus")
    entity = "x" * 500
    with open(os.path.join(corpus, "fuzz_html", "entity"), "w") as page:
        page.write(
            f'<!DOCTYPE html [<!ENTITY e "{entity}">]>\n<html><head><title>'
            + "&e;" * 20
            + '</title></head><body><p title="&e;&e;">'
            + "&e;" * 50
            + "</p></body></html>\n"
        )
    pdf(os.path.join(corpus, "fuzz_pdf", "deflated"), pdf_bomb_content(0))
    os.makedirs(os.path.join(corpus, "fuzz_epub"), exist_ok=True)
    entity_epub(os.path.join(corpus, "fuzz_epub", "entity"), entity_bytes=500, references=50)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--html-mb", type=int, default=200)
    parser.add_argument("--pdf-mb", type=int, default=64)
    parser.add_argument("--seeds", action="store_true")
    args = parser.parse_args()
    if args.seeds:
        seeds(args.folder)
        return
    os.makedirs(args.folder, exist_ok=True)
    entity_epub(os.path.join(args.folder, "entity.epub"))
    big_html(os.path.join(args.folder, "big.html"), args.html_mb)
    pdf(os.path.join(args.folder, "bomb.pdf"), pdf_bomb_content(args.pdf_mb))


if __name__ == "__main__":
    main()
