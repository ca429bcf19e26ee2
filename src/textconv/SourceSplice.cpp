#include "textconv/SourceSplice.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/CodePage.h"
#include "textconv/Reflow.h"
#include "textconv/TextLines.h"

namespace vellumar {
namespace {

// Beyond this many differences between the old and the new text of one edited run, the run is
// rewritten from its first to its last difference rather than matched any finer.
constexpr std::size_t kMostDiffSteps = 2000;

constexpr const char* kNotTheFile =
    "The file no longer holds the text that was read from it, so the edit cannot be put into "
    "it without changing text you did not edit.";

// A change of the file's text in its held form: the bytes [from, to) become `text`.
struct HeldEdit {
    std::size_t from = 0;
    std::size_t to = 0;
    std::string text;
};

bool IsTranscoded(BookEncoding encoding) {
    return encoding == BookEncoding::Utf16Le || encoding == BookEncoding::Utf16Be ||
           encoding == BookEncoding::Gb18030;
}

std::string EncodeWithoutMark(std::string_view text, BookEncoding encoding) {
    std::string bytes = EncodeBook(text, encoding);
    const std::string_view mark = ByteOrderMark(encoding);
    if (std::string_view(bytes).starts_with(mark)) {
        bytes.erase(0, mark.size());
    }
    return bytes;
}

// The file's text in the form the book holds it, and the way back to the file's bytes. A form
// held as stored maps byte for byte; a UTF-16 or GB18030 file is decoded line by line, so a
// change is written back by re-encoding only the lines it lies in.
class HeldText {
public:
    HeldText(std::string_view file, BookEncoding encoding) : file_(file), encoding_(encoding) {
        const std::string_view mark = ByteOrderMark(encoding);
        mark_ = file.starts_with(mark) ? mark.size() : 0;
        if (IsTranscoded(encoding)) {
            DecodeByLines();
        } else {
            text_ = file.substr(mark_);
        }
    }

    std::string_view Text() const { return text_; }

    /// The file's bytes with `edits` (sorted, apart) made.
    std::string Apply(const std::vector<HeldEdit>& edits) const {
        return IsTranscoded(encoding_) ? ApplyByLines(edits) : ApplyInPlace(edits);
    }

private:
    struct LineStart {
        std::size_t held;
        std::size_t file;
    };

    std::string ApplyInPlace(const std::vector<HeldEdit>& edits) const {
        std::string out(file_.substr(0, mark_));
        out.reserve(file_.size());
        std::size_t done = 0;
        for (const HeldEdit& edit : edits) {
            out.append(text_.substr(done, edit.from - done));
            out.append(edit.text);
            done = edit.to;
        }
        out.append(text_.substr(done));
        return out;
    }

    std::size_t LineAt(std::size_t held) const {
        auto after = std::upper_bound(
            lines_.begin(), lines_.end(), held,
            [](std::size_t pos, const LineStart& line) { return pos < line.held; });
        return after == lines_.begin() ? 0 : static_cast<std::size_t>(after - lines_.begin()) - 1;
    }
    LineStart EndOf(std::size_t line) const {
        return line + 1 < lines_.size() ? lines_[line + 1] : LineStart{text_.size(), file_.size()};
    }

    // Edits that share a line are written back together: the lines they reach are encoded
    // again whole, every other line's bytes are copied.
    std::string ApplyByLines(const std::vector<HeldEdit>& edits) const {
        std::string out;
        out.reserve(file_.size());
        std::size_t copied = 0;  // file bytes taken so far
        std::size_t i = 0;
        while (i < edits.size()) {
            const std::size_t firstLine = LineAt(edits[i].from);
            std::size_t lastLine = LineAt(std::max(edits[i].from, edits[i].to) -
                                          (edits[i].to > edits[i].from ? 1 : 0));
            std::size_t j = i + 1;
            while (j < edits.size() && LineAt(edits[j].from) <= lastLine) {
                lastLine = std::max(lastLine, LineAt(edits[j].to > edits[j].from ? edits[j].to - 1
                                                                                 : edits[j].from));
                ++j;
            }
            const LineStart begin = lines_[firstLine];
            const LineStart end = EndOf(lastLine);
            std::string region;
            std::size_t done = begin.held;
            for (std::size_t k = i; k < j; ++k) {
                region.append(text_.substr(done, edits[k].from - done));
                region.append(edits[k].text);
                done = edits[k].to;
            }
            region.append(text_.substr(done, end.held - done));
            out.append(file_.substr(copied, begin.file - copied));
            out.append(EncodeWithoutMark(region, encoding_));
            copied = end.file;
            i = j;
        }
        out.append(file_.substr(copied));
        return out;
    }

    // A line break is the unit 0D or 0A (a byte of GB18030, a 16-bit unit of UTF-16); neither
    // byte is ever part of another character there.
    void DecodeByLines() {
        const bool utf16 = encoding_ != BookEncoding::Gb18030;
        const std::size_t unit = utf16 ? 2 : 1;
        const auto unitAt = [&](std::size_t pos) -> unsigned {
            const auto lo = static_cast<unsigned char>(file_[pos]);
            if (!utf16) {
                return lo;
            }
            const auto hi = static_cast<unsigned char>(file_[pos + 1]);
            return encoding_ == BookEncoding::Utf16Le ? lo | (hi << 8) : (lo << 8) | hi;
        };
        std::size_t pos = mark_;
        lines_.push_back({0, pos});
        std::size_t lineStart = pos;
        while (pos + unit <= file_.size()) {
            const unsigned u = unitAt(pos);
            if (u != 0x0D && u != 0x0A) {
                pos += unit;
                continue;
            }
            owned_ += DecodeBook(file_.substr(lineStart, pos - lineStart), encoding_);
            if (u == 0x0D && pos + 2 * unit <= file_.size() && unitAt(pos + unit) == 0x0A) {
                owned_ += "\r\n";
                pos += 2 * unit;
            } else {
                owned_ += static_cast<char>(u);
                pos += unit;
            }
            lineStart = pos;
            lines_.push_back({owned_.size(), pos});
        }
        owned_ += DecodeBook(file_.substr(lineStart), encoding_);
        text_ = owned_;
    }

    std::string_view file_;
    BookEncoding encoding_;
    std::size_t mark_ = 0;
    std::string owned_;
    std::string_view text_;
    std::vector<LineStart> lines_;
};

// One line of the text as the preparation cut it: [start, start + length), with the next line
// starting at `next` (after a line break, or at once after a cut). `continues` marks a later
// piece of a cut line.
struct RawLine {
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t next = 0;
    bool continues = false;
};

// Splits the held text into lines as the preparation does: at CR LF, CR or LF, and, when asked,
// cutting lines longer than 1023 bytes where the preparation cut them.
class RawLines {
public:
    RawLines(std::string_view text, bool cut, const CodePage& page)
        : text_(text), cut_(cut), page_(page) {}

    bool Next(RawLine& line) {
        if (pieceIndex_ < pieces_.size()) {
            line = pieces_[pieceIndex_++];
            return true;
        }
        if (pos_ >= text_.size()) {
            return false;
        }
        std::size_t end = text_.find_first_of("\r\n", pos_);
        std::size_t next = text_.size();
        if (end == std::string_view::npos) {
            end = text_.size();
        } else {
            next = end +
                   (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? 2 : 1);
        }
        line = {pos_, end - pos_, next};
        pos_ = next;
        if (cut_ && line.length > kMaxLineBytes) {
            Cut(line);
            line = pieces_[pieceIndex_++];
        }
        return true;
    }

private:
    void Cut(const RawLine& whole) {
        std::vector<std::string> pieces;
        AppendCutLine(std::string(text_.substr(whole.start, whole.length)), pieces, page_);
        pieces_.clear();
        pieceIndex_ = 0;
        std::size_t start = whole.start;
        for (const std::string& piece : pieces) {
            pieces_.push_back({start, piece.size(), start + piece.size(), start != whole.start});
            start += piece.size();
        }
        pieces_.back().next = whole.next;
    }

    std::string_view text_;
    bool cut_;
    const CodePage& page_;
    std::size_t pos_ = 0;
    std::vector<RawLine> pieces_;
    std::size_t pieceIndex_ = 0;
};

// A shown line of the text prepared again: its bytes and the held bytes each part came from.
struct ShownLine {
    struct Part {
        std::size_t start = 0;       // held position of the part's first byte
        std::size_t length = 0;      // bytes, the same in the shown and the held text
        std::string_view separator;  // shown before the part, standing for its line break
    };
    std::string text;
    std::vector<Part> parts;
};

// One element of a text compared for changes: a character, or what stands for a line break.
// `held` is the part of the file's text it came from; a shown space or break of a joined line
// covers the file's line break, a break between shown lines every line the preparation dropped.
struct Unit {
    std::size_t offset = 0;  // in the text of its run
    std::size_t length = 0;
    std::size_t heldFrom = 0;
    std::size_t heldTo = 0;
};

// An edited run of lines: the old text gathered from the file, and where it goes.
struct Run {
    EditSpan span;
    std::size_t oldFirst = 0;
    std::string oldText;
    std::vector<Unit> units;
    std::optional<std::size_t> anchor;  // where the run's first old line began
};

void AddUnits(Run& run, const ShownLine& line, std::size_t breakEnd, const CodePage& page) {
    std::size_t shown = 0;
    std::size_t previousEnd = 0;
    for (std::size_t p = 0; p < line.parts.size(); ++p) {
        const ShownLine::Part& part = line.parts[p];
        if (p > 0) {
            if (!part.separator.empty()) {
                run.units.push_back(
                    {run.oldText.size(), part.separator.size(), previousEnd, part.start});
                run.oldText.append(part.separator);
            }
            shown += part.separator.size();
        }
        const std::string_view bytes = std::string_view(line.text).substr(shown, part.length);
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            const std::size_t length = std::max<std::size_t>(1, page.CharLength(bytes, pos));
            const std::size_t take = std::min(length, bytes.size() - pos);
            run.units.push_back(
                {run.oldText.size(), take, part.start + pos, part.start + pos + take});
            run.oldText.append(bytes.substr(pos, take));
            pos += take;
        }
        shown += part.length;
        previousEnd = part.start + part.length;
    }
    run.units.push_back({run.oldText.size(), 2, previousEnd, breakEnd});
    run.oldText.append("\r\n");
}

// The new text of a run cut into characters and line breaks, as the old one is.
std::vector<std::string_view> NewUnits(std::string_view text, const CodePage& page) {
    std::vector<std::string_view> units;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t length = 1;
        if (text.substr(pos, 2) == "\r\n") {
            length = 2;
        } else if (text[pos] != '\r' && text[pos] != '\n') {
            length =
                std::min(std::max<std::size_t>(1, page.CharLength(text, pos)), text.size() - pos);
        }
        units.push_back(text.substr(pos, length));
        pos += length;
    }
    return units;
}

using Match = std::pair<std::size_t, std::size_t>;

// The units the old and the new text share, in order: the longest such list (Myers' method),
// or, when they differ in too many places, only their common start and end.
std::vector<Match> MatchUnits(const std::vector<std::string_view>& a,
                              const std::vector<std::string_view>& b) {
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
        ++tail;
    }
    std::vector<Match> matches;
    for (std::size_t i = 0; i < head; ++i) {
        matches.emplace_back(i, i);
    }
    const auto n = static_cast<std::ptrdiff_t>(a.size() - head - tail);
    const auto m = static_cast<std::ptrdiff_t>(b.size() - head - tail);
    const auto same = [&](std::ptrdiff_t x, std::ptrdiff_t y) {
        return a[head + static_cast<std::size_t>(x)] == b[head + static_cast<std::size_t>(y)];
    };
    std::vector<Match> middle;
    if (n > 0 && m > 0) {
        const std::ptrdiff_t most = std::min<std::ptrdiff_t>(n + m, kMostDiffSteps);
        const std::ptrdiff_t offset = most + 1;
        std::vector<std::ptrdiff_t> v(static_cast<std::size_t>(2 * offset + 1), 0);
        std::vector<std::vector<std::ptrdiff_t>> trace;
        std::optional<std::ptrdiff_t> found;
        for (std::ptrdiff_t d = 0; d <= most && !found; ++d) {
            trace.push_back(v);
            for (std::ptrdiff_t k = -d; k <= d; k += 2) {
                const auto at = [&](std::ptrdiff_t key) -> std::ptrdiff_t& {
                    return v[static_cast<std::size_t>(key + offset)];
                };
                std::ptrdiff_t x =
                    (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
                std::ptrdiff_t y = x - k;
                while (x < n && y < m && same(x, y)) {
                    ++x;
                    ++y;
                }
                at(k) = x;
                if (x >= n && y >= m) {
                    found = d;
                    break;
                }
            }
        }
        if (found) {
            std::ptrdiff_t x = n;
            std::ptrdiff_t y = m;
            for (std::ptrdiff_t d = *found; d > 0; --d) {
                const std::vector<std::ptrdiff_t>& before = trace[static_cast<std::size_t>(d)];
                const auto at = [&](std::ptrdiff_t key) {
                    return before[static_cast<std::size_t>(key + offset)];
                };
                const std::ptrdiff_t k = x - y;
                const std::ptrdiff_t prevK =
                    (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
                const std::ptrdiff_t prevX = at(prevK);
                const std::ptrdiff_t prevY = prevX - prevK;
                while (x > prevX && y > prevY) {
                    --x;
                    --y;
                    middle.emplace_back(head + static_cast<std::size_t>(x),
                                        head + static_cast<std::size_t>(y));
                }
                x = prevX;
                y = prevY;
            }
            while (x > 0 && y > 0) {
                --x;
                --y;
                middle.emplace_back(head + static_cast<std::size_t>(x),
                                    head + static_cast<std::size_t>(y));
            }
            std::reverse(middle.begin(), middle.end());
        }
    }
    matches.insert(matches.end(), middle.begin(), middle.end());
    for (std::size_t i = tail; i > 0; --i) {
        matches.emplace_back(a.size() - i, b.size() - i);
    }
    return matches;
}

// The text of a change with the book's CR LF breaks turned into the file's own.
std::string WithLineEnds(std::string text, std::string_view lineEnd) {
    if (lineEnd == "\r\n") {
        return text;
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            out.append(lineEnd);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string_view LineEndOf(std::string_view text) {
    const std::size_t first = text.find_first_of("\r\n");
    if (first == std::string_view::npos) {
        return "\r\n";
    }
    if (text[first] == '\r') {
        return text.substr(first + 1, 1) == "\n" ? "\r\n" : "\r";
    }
    return "\n";
}

// The changes that turn a run's old text into its new one, as edits of the held text. A change
// that spans a line break the preparation hid (two lines joined without a space) is split
// there, so that break stays: the reader could not see it, so could not have meant to remove it.
void DiffRun(const Run& run, const std::string& newText, const CodePage& page,
             std::string_view lineEnd, std::size_t heldEnd, std::vector<HeldEdit>& out) {
    std::vector<std::string_view> a;
    a.reserve(run.units.size());
    for (const Unit& unit : run.units) {
        a.push_back(std::string_view(run.oldText).substr(unit.offset, unit.length));
    }
    const std::vector<std::string_view> b = NewUnits(newText, page);
    std::vector<Match> matches = MatchUnits(a, b);
    matches.emplace_back(a.size(), b.size());
    std::size_t i0 = 0;
    std::size_t j0 = 0;
    for (const auto& [i, j] : matches) {
        if (i > i0 || j > j0) {
            std::string inserted;
            for (std::size_t k = j0; k < j; ++k) {
                inserted.append(b[k]);
            }
            inserted = WithLineEnds(std::move(inserted), lineEnd);
            if (i == i0) {
                const std::size_t at = i0 < a.size() ? run.units[i0].heldFrom
                                       : a.empty()   ? run.anchor.value_or(heldEnd)
                                                     : run.units[i0 - 1].heldTo;
                out.push_back({at, at, std::move(inserted)});
            } else {
                std::size_t from = i0;
                for (std::size_t k = i0; k < i; ++k) {
                    const bool hiddenBreak =
                        k + 1 < i && run.units[k].heldTo != run.units[k + 1].heldFrom;
                    if (hiddenBreak || k + 1 == i) {
                        out.push_back(
                            {run.units[from].heldFrom, run.units[k].heldTo, std::move(inserted)});
                        inserted.clear();
                        from = k + 1;
                    }
                }
            }
        }
        i0 = i + 1;
        j0 = j + 1;
    }
}

// Walks the text prepared again line by line, checking each line outside the edited runs
// against the book and gathering the old text of the runs.
class Walker {
public:
    Walker(const std::vector<EditSpan>& edits, const ShownLines& lines, const CodePage& page)
        : lines_(lines), page_(page) {
        std::ptrdiff_t grown = 0;
        for (const EditSpan& span : edits) {
            Run run;
            run.span = span;
            run.oldFirst =
                static_cast<std::size_t>(static_cast<std::ptrdiff_t>(span.first) - grown);
            grown += static_cast<std::ptrdiff_t>(span.count) -
                     static_cast<std::ptrdiff_t>(span.oldCount);
            runs_.push_back(std::move(run));
        }
        grown_ = grown;
    }

    /// Takes the next line; false when it is not the book's.
    bool Take(ShownLine line) {
        if (pending_ && !Finish(line.parts.front().start)) {
            return false;
        }
        pending_ = std::move(line);
        return true;
    }

    /// After the last line; false when the book is not the text prepared again.
    bool End(std::size_t heldEnd) {
        if (pending_ && !Finish(heldEnd)) {
            return false;
        }
        for (Run& run : runs_) {
            if (run.oldFirst + run.span.oldCount > index_) {
                return false;
            }
        }
        return static_cast<std::ptrdiff_t>(lines_.Size()) ==
               static_cast<std::ptrdiff_t>(index_) + grown_;
    }

    const std::vector<Run>& Runs() const { return runs_; }

private:
    // A run whose old lines all came before line `o` is done: the book's lines after it are
    // shifted by what it added or removed. A run of no old lines stands before line `o`.
    bool Finish(std::size_t breakEnd) {
        const ShownLine& line = *pending_;
        const std::size_t o = index_++;
        while (next_ < runs_.size() && runs_[next_].oldFirst <= o) {
            Run& run = runs_[next_];
            if (run.oldFirst == o && !run.anchor) {
                run.anchor = line.parts.front().start;
            }
            if (o < run.oldFirst + run.span.oldCount) {
                AddUnits(run, line, breakEnd, page_);
                pending_.reset();
                return true;
            }
            shift_ += static_cast<std::ptrdiff_t>(run.span.count) -
                      static_cast<std::ptrdiff_t>(run.span.oldCount);
            ++next_;
        }
        const auto current = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(o) + shift_);
        const bool same = current < lines_.Size() && lines_.Line(current) == line.text;
        pending_.reset();
        return same;
    }

    const ShownLines& lines_;
    const CodePage& page_;
    std::vector<Run> runs_;
    std::ptrdiff_t grown_ = 0;
    std::ptrdiff_t shift_ = 0;
    std::size_t next_ = 0;
    std::size_t index_ = 0;
    std::optional<ShownLine> pending_;
};

ShownLine ShownOf(const std::vector<std::string>& cleaned, const std::vector<RawLine>& raw,
                  std::size_t first, std::size_t count, const CodePage& page) {
    ShownLine line;
    for (std::size_t k = first; k < first + count; ++k) {
        ShownLine::Part part{raw[k].start, raw[k].length, {}};
        if (k > first) {
            part.separator = JoinSeparator(cleaned[k], raw[k].continues, page);
            line.text.append(part.separator);
        }
        line.text.append(cleaned[k]);
        line.parts.push_back(part);
    }
    return line;
}

// Prepares the held text again chunk by chunk as `shape` says and gives each shown line to
// `walker`; false when the text does not come out as the book's.
bool PrepareAgain(std::string_view held, const SourceShape& shape, const CodePage& page,
                  Walker& walker) {
    RawLines rawLines(held, shape.cutLong, page);
    RawLine raw;
    std::vector<RawLine> chunkRaw;
    std::vector<std::string> cleaned;
    CutPieces pieces;
    for (const SourceChunk& chunk : shape.chunks) {
        chunkRaw.clear();
        cleaned.clear();
        pieces.clear();
        for (std::size_t i = 0; i < chunk.rawLines; ++i) {
            if (!rawLines.Next(raw)) {
                return false;
            }
            std::string text(held.substr(raw.start, raw.length));
            CleanControlBytes(text.data(), text.size());
            if (!chunk.reflowed) {
                ShownLine line;
                line.parts.push_back({raw.start, raw.length, {}});
                line.text = std::move(text);
                if (!walker.Take(std::move(line))) {
                    return false;
                }
                continue;
            }
            chunkRaw.push_back(raw);
            cleaned.push_back(std::move(text));
            pieces.push_back(raw.continues);
        }
        if (chunk.reflowed) {
            for (const ReflowGroup& group : ReflowGroups(cleaned, page, pieces)) {
                if (!walker.Take(ShownOf(cleaned, chunkRaw, group.first, group.count, page))) {
                    return false;
                }
            }
        }
    }
    return !rawLines.Next(raw);
}

}  // namespace

SpliceResult SpliceEdits(std::string_view file, BookEncoding encoding, const SourceShape& shape,
                         const std::vector<EditSpan>& edits, const ShownLines& lines) {
    const CodePage& page = HeldCodePage(encoding);
    const HeldText held(file, encoding);
    Walker walker(edits, lines, page);
    if (!PrepareAgain(held.Text(), shape, page, walker) || !walker.End(held.Text().size())) {
        return {{}, kNotTheFile};
    }
    const std::string_view lineEnd = LineEndOf(held.Text());
    std::vector<HeldEdit> changes;
    for (const Run& run : walker.Runs()) {
        std::string newText;
        for (std::size_t i = run.span.first; i < run.span.first + run.span.count; ++i) {
            newText += lines.Line(i);
            newText += "\r\n";
        }
        DiffRun(run, newText, page, lineEnd, held.Text().size(), changes);
    }
    return {held.Apply(changes), {}};
}

}  // namespace vellumar
