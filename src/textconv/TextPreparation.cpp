#include "textconv/TextPreparation.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>

#include "platform/BookDecoder.h"
#include "textconv/BookDecoding.h"

#include "textconv/GbBig5.h"
#include "textconv/Reflow.h"
#include "textconv/TextLines.h"

namespace vellumar {
namespace {

constexpr auto kStopWait = std::chrono::milliseconds(10000);

// Reads a text one line at a time. With a cleaned copy to fill, it cleans each line's bytes
// into that copy as it goes, so the first lines are ready long before the whole text has been
// looked at; without one it reads text that is clean already (the kept raw text).
class RawLineReader {
public:
    RawLineReader(std::string_view bytes, std::string* cleaned) : bytes_(bytes), cleaned_(cleaned) {
        if (cleaned_ != nullptr) {
            cleaned_->reserve(bytes.size());
        }
    }

    bool Next(std::string& line) {
        if (pos_ >= bytes_.size()) {
            return false;
        }
        const std::size_t end = std::min(NextBreak('\r', nextCr_), NextBreak('\n', nextLf_));
        std::size_t next = end;
        if (next < bytes_.size()) {
            next += bytes_[next] == '\r' && next + 1 < bytes_.size() && bytes_[next + 1] == '\n'
                        ? 2
                        : 1;
        }
        if (cleaned_ != nullptr) {
            const std::size_t start = cleaned_->size();
            cleaned_->append(bytes_.data() + pos_, next - pos_);
            CleanControlBytes(cleaned_->data() + start, end - pos_);
            line.assign(*cleaned_, start, end - pos_);
        } else {
            line.assign(bytes_.data() + pos_, end - pos_);
        }
        pos_ = next;
        return true;
    }

private:
    // The next position of `c` at or after pos_, remembered so that a text without any `c`
    // is searched once, not once per line.
    std::size_t NextBreak(char c, std::size_t& cached) {
        if (cached == kUnknown || (cached != bytes_.size() && cached < pos_)) {
            const void* hit = std::memchr(bytes_.data() + pos_, c, bytes_.size() - pos_);
            cached = hit == nullptr
                         ? bytes_.size()
                         : static_cast<std::size_t>(static_cast<const char*>(hit) - bytes_.data());
        }
        return cached;
    }

    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);

    std::string_view bytes_;
    std::string* cleaned_;
    std::size_t pos_ = 0;
    std::size_t nextCr_ = kUnknown;
    std::size_t nextLf_ = kUnknown;
};

// Feeds every raw line of `reader`, long lines cut, to `take` until it asks to stop; false
// when it did. `take` hears with each piece of a cut line but the first that it continues the
// line before it.
template <typename Take>
bool ForEachRawLine(RawLineReader& reader, const CodePage& page, Take take) {
    std::string line;
    std::vector<std::string> pieces;
    while (reader.Next(line)) {
        if (line.size() <= kMaxLineBytes) {
            if (!take(std::move(line), false)) {
                return false;
            }
            continue;
        }
        pieces.clear();
        AppendCutLine(std::move(line), pieces, page);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (!take(std::move(pieces[i]), i > 0)) {
                return false;
            }
        }
    }
    return true;
}

// The text of a book file as its preparation cleaned it, read again piece by piece so that the
// file's bytes and its text are never held whole side by side. Empty when it cannot be read.
std::string ReadCleanedFile(const std::string& path, BookEncoding encoding) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (!in) {
        return text;
    }
    BookDecoder decoder(encoding);
    std::string block(BookTextStream::kReadBytes, '\0');
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        decoder.Decode(std::string_view(block).substr(0, static_cast<std::size_t>(in.gcount())),
                       false, text);
    }
    decoder.Decode({}, true, text);
    // Line breaks are left as they are, so the whole text is cleaned as each line is.
    CleanControlBytes(text.data(), text.size());
    return text;
}

// Every run starts from an empty book, the old text gone before the first new line arrives.
void EmptyTheBook(const TextPreparation::Deliver& deliver) {
    deliver([](PreparedBook& book) {
        book.SetLoading(true);
        book.ClearLines();
        book.SetLoading(false);
    });
}

}  // namespace

// The walk over the raw lines: collects the chunk and hands it over at each 1000th line once
// the chunk reaches past the reading position.
class TextPreparation::Walk {
public:
    Walk(TextPreparation& prep, bool threaded, std::int64_t startOffset, const Deliver& deliver)
        : prep_(prep), threaded_(threaded), startOffset_(startOffset), deliver_(deliver) {}

    /// Adds one raw line, `continues` when it is a later piece of a cut line; false when the
    /// preparation is to stop.
    bool Take(std::string line, bool continues) {
        if (prep_.PrepStop()) {
            return false;
        }
        chunkLength_ += line.size() + 2;
        chunk_.push_back(std::move(line));
        pieces_.push_back(continues);
        ++counted_;
        if (threaded_ && counted_ % kChunkLines == 0 &&
            startOffset_ < static_cast<std::int64_t>(chunkLength_)) {
            HandOver();
        }
        return true;
    }

    /// Hands over what is left after the last line.
    void Finish() {
        const SourceChunk source{counted_, prep_.Reflow()};
        if (!threaded_ || counted_ > 0) {
            auto lines = prep_.PrepareChunk(std::move(chunk_), pieces_, source.reflowed);
            deliver_([lines = std::move(lines), source](PreparedBook& book) mutable {
                book.AppendLines(std::move(lines));
                book.NoteChunk(source, true, true);
            });
        } else {
            deliver_([](PreparedBook& book) { book.NoteChunk({}, true, true); });
        }
    }

private:
    void HandOver() {
        const SourceChunk source{counted_, prep_.Reflow()};
        auto lines = prep_.PrepareChunk(std::move(chunk_), pieces_, source.reflowed);
        const bool first = !handedOver_;
        deliver_([lines = std::move(lines), first, source](PreparedBook& book) mutable {
            book.SetLoading(true);
            book.AppendLines(std::move(lines));
            book.NoteChunk(source, true, false);
            if (first) {
                book.TextChanged();
            }
        });
        handedOver_ = true;
        chunk_ = {};
        pieces_.clear();
        counted_ = 0;
        chunkLength_ = 0;
    }

    TextPreparation& prep_;
    const bool threaded_;
    const std::int64_t startOffset_;
    const Deliver& deliver_;
    std::vector<std::string> chunk_;
    CutPieces pieces_;  // which lines of the chunk continue the line before them
    std::size_t counted_ = 0;
    std::size_t chunkLength_ = 0;
    bool handedOver_ = false;
};

const std::shared_ptr<TextPreparation>& TextPreparation::Shared() {
    static const std::shared_ptr<TextPreparation> shared = std::make_shared<TextPreparation>();
    return shared;
}

void TextPreparation::PrepareText(bool cleaning, std::string_view bytes, PreparedBook& book) {
    const std::uint64_t run = BeginRun();
    Prepare(
        cleaning, bytes, book.Threaded(), book.StartOffset(),
        [&book](const BookCall& call) { call(book); }, run);
}

void TextPreparation::Prepare(bool cleaning, std::string_view bytes, bool threaded,
                              std::int64_t startOffset, const Deliver& deliver, std::uint64_t run) {
    EmptyTheBook(deliver);
    Walk walk(*this, threaded, startOffset, deliver);
    const auto take = [&walk](std::string line, bool continues) {
        return walk.Take(std::move(line), continues);
    };
    if (!cleaning) {
        const std::shared_ptr<const std::string> raw = RawText();
        RawLineReader reader(*raw, nullptr);
        if (ForEachRawLine(reader, Encoding(), take)) {
            walk.Finish();
        }
        return;
    }
    auto rawText = std::make_shared<std::string>();
    RawLineReader reader(bytes, rawText.get());
    const bool finished = ForEachRawLine(reader, Encoding(), take);
    // A stopped run's text is cut short; keeping it (or the previous book's) would let a change
    // of decoding show a text that is not this book's. It leaves no raw text instead.
    Publish(finished ? std::move(rawText) : std::make_shared<std::string>(), {}, BookEncoding::Gbk,
            run);
    if (finished) {
        walk.Finish();
    }
}

void TextPreparation::PrepareStream(BookTextStream& stream, const std::string& path, bool threaded,
                                    std::int64_t startOffset, const Deliver& deliver,
                                    std::uint64_t run) {
    EmptyTheBook(deliver);
    Walk walk(*this, threaded, startOffset, deliver);
    const auto take = [&walk](std::string line, bool continues) {
        return walk.Take(std::move(line), continues);
    };
    // Each piece ends after a line break, so its lines are the whole text's lines. No raw text
    // is kept, so the piece is cleaned where it is (line breaks are left as they are).
    std::string piece;
    bool finished = true;
    while (finished && stream.Next(piece)) {
        CleanControlBytes(piece.data(), piece.size());
        RawLineReader reader(piece, nullptr);
        finished = ForEachRawLine(reader, Encoding(), take);
    }
    std::string().swap(piece);
    Publish(std::make_shared<std::string>(), finished ? path : std::string(), stream.Encoding(),
            run);
    if (finished) {
        walk.Finish();
    }
}

std::vector<std::string> TextPreparation::PrepareChunk(std::vector<std::string> chunk,
                                                       CutPieces pieces, bool reflow) {
    htmlFlag_.store(false);
    flagA_.store(false);
    flagB_.store(false);
    switch (Mode()) {
        case ConversionMode::AutoBig5ToGb: {
            ConvertedText result = AutoBig5ToGb(JoinLines(chunk));
            flagB_.store(result.converted);
            chunk = SplitLines(result.text);
            break;
        }
        case ConversionMode::AutoGbToBig5: {
            ConvertedText result = AutoGbToBig5(JoinLines(chunk));
            flagA_.store(result.converted);
            chunk = SplitLines(result.text);
            break;
        }
        case ConversionMode::None:
            break;
    }
    DecodeText(chunk, Switches());
    if (reflow) {
        // A conversion that changed the number of lines leaves no piece to be told.
        if (pieces.size() != chunk.size()) {
            pieces.clear();
        }
        ReflowParagraphs(chunk, Encoding(), pieces);
    }
    return chunk;
}

void TextPreparation::RedecodeText(ConversionType type, PreparedBook& target) {
    const auto raw = RawText();
    flagA_.store(false);
    flagB_.store(false);
    std::vector<std::string> lines;
    switch (type) {
        case ConversionType::Big5ToGb:
            lines = SplitLines(Big5ToGb(*raw));
            flagA_.store(true);
            break;
        case ConversionType::GbToBig5:
            lines = SplitLines(GbToBig5(*raw));
            flagB_.store(true);
            break;
        case ConversionType::None:
            lines = SplitLines(*raw);
            break;
    }
    ReplaceDecoded(std::move(lines), target);
}

void TextPreparation::RedecodeConverted(std::string_view converted, PreparedBook& target) {
    flagA_.store(false);
    flagB_.store(false);
    ReplaceDecoded(SplitLines(converted), target);
}

void TextPreparation::ReplaceDecoded(std::vector<std::string> lines, PreparedBook& target) {
    const SourceChunk source{lines.size(), Reflow()};
    DecodeText(lines, Switches());
    if (source.reflowed) {
        ReflowParagraphs(lines, Encoding());
    }
    target.ReplaceLines(std::move(lines));
    target.NoteChunk(source, false, true);
}

void TextPreparation::StopPreparation() {
    if (prepRunning_.load()) {
        prepStop_.store(true);
        runEnded_.WaitUntil(WakeSignal::Clock::now() + kStopWait,
                            [this] { return !prepRunning_.load(); });
    }
    prepStop_.store(false);
}

DecodeSwitches TextPreparation::Switches() const {
    return {base64_.load(), quotedPrintable_.load(), hz_.load()};
}

void TextPreparation::SetSwitches(DecodeSwitches switches) {
    base64_.store(switches.base64);
    quotedPrintable_.store(switches.quotedPrintable);
    hz_.store(switches.hz);
}

std::shared_ptr<const std::string> TextPreparation::RawText() const {
    std::unique_lock lock(rawMutex_);
    if (rawPath_.empty()) {
        return rawText_;
    }
    if (std::shared_ptr<const std::string> read = rawRead_.lock()) {
        return read;  // the same text for everyone who asks while it is held
    }
    const std::string path = rawPath_;
    const BookEncoding encoding = rawEncoding_;
    lock.unlock();
    auto read = std::make_shared<const std::string>(ReadCleanedFile(path, encoding));
    lock.lock();
    if (rawPath_ == path && rawEncoding_ == encoding && rawRead_.expired()) {
        rawRead_ = read;
    }
    return read;
}

std::vector<std::string> TextPreparation::RawLines() const {
    const std::shared_ptr<const std::string> raw = RawText();
    RawLineReader reader(*raw, nullptr);
    std::vector<std::string> lines;
    ForEachRawLine(reader, Encoding(), [&lines](std::string line, bool) {
        lines.push_back(std::move(line));
        return true;
    });
    return lines;
}

// The text of the newest run is the one a later re-preparation works on: a background run that
// ends after a newer one (the clipboard opened meanwhile) leaves that one's text in place.
void TextPreparation::Publish(std::shared_ptr<const std::string> text, const std::string& path,
                              BookEncoding encoding, std::uint64_t run) {
    std::lock_guard lock(rawMutex_);
    if (!IsCurrentRun(run)) {
        return;
    }
    rawText_ = std::move(text);
    rawPath_ = path;
    rawEncoding_ = encoding;
    rawRead_.reset();
}

}  // namespace vellumar
