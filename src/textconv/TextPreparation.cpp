#include "textconv/TextPreparation.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "textconv/GbBig5.h"
#include "textconv/Reflow.h"
#include "textconv/TextLines.h"

namespace vellumar {
namespace {

constexpr auto kStopWait = std::chrono::milliseconds(10000);
constexpr auto kPoll = std::chrono::milliseconds(1);

// Reads the loaded bytes one line at a time, cleaning each line's bytes into the raw text as it
// goes, so the first lines are ready long before the whole text has been looked at.
class CleanLineReader {
public:
    CleanLineReader(std::string_view bytes, std::string& rawText) : bytes_(bytes), raw_(rawText) {
        raw_.reserve(bytes.size());
    }

    bool Next(std::string& line) {
        if (pos_ >= bytes_.size()) {
            return false;
        }
        const std::size_t end = std::min(NextBreak('\r', nextCr_), NextBreak('\n', nextLf_));
        const std::size_t rawStart = raw_.size();
        raw_.append(bytes_.data() + pos_, end - pos_);
        CleanControlBytes(raw_.data() + rawStart, end - pos_);
        line.assign(raw_, rawStart, end - pos_);
        pos_ = end;
        if (pos_ < bytes_.size()) {
            const bool crLf =
                bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n';
            const std::size_t breakLength = crLf ? 2 : 1;
            raw_.append(bytes_.data() + pos_, breakLength);
            pos_ += breakLength;
        }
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
    std::string& raw_;
    std::size_t pos_ = 0;
    std::size_t nextCr_ = kUnknown;
    std::size_t nextLf_ = kUnknown;
};

}  // namespace

// The walk over the raw lines: collects the chunk and hands it over at each 1000th line once
// the chunk reaches past the reading position.
class TextPreparation::Walk {
public:
    Walk(TextPreparation& prep, bool threaded, std::int64_t startOffset, const Deliver& deliver)
        : prep_(prep), threaded_(threaded), startOffset_(startOffset), deliver_(deliver) {}

    /// Adds one raw line; false when the preparation is to stop.
    bool Take(const std::string& line) {
        if (prep_.PrepStop()) {
            return false;
        }
        chunk_.push_back(line);
        ++counted_;
        chunkLength_ += line.size() + 2;
        if (threaded_ && counted_ % kChunkLines == 0 &&
            startOffset_ < static_cast<std::int64_t>(chunkLength_)) {
            HandOver();
        }
        return true;
    }

    /// Hands over what is left after the last line.
    void Finish() {
        if (!threaded_ || counted_ > 0) {
            auto lines = prep_.PrepareChunk(std::move(chunk_));
            deliver_([lines = std::move(lines)](PreparedBook& book) mutable {
                book.AppendLines(std::move(lines));
            });
        }
    }

private:
    void HandOver() {
        auto lines = prep_.PrepareChunk(std::move(chunk_));
        const bool first = !handedOver_;
        deliver_([lines = std::move(lines), first](PreparedBook& book) mutable {
            book.SetLoading(true);
            book.AppendLines(std::move(lines));
            if (first) {
                book.TextChanged();
            }
        });
        handedOver_ = true;
        chunk_ = {};
        counted_ = 0;
        chunkLength_ = 0;
    }

    TextPreparation& prep_;
    const bool threaded_;
    const std::int64_t startOffset_;
    const Deliver& deliver_;
    std::vector<std::string> chunk_;
    std::size_t counted_ = 0;
    std::size_t chunkLength_ = 0;
    bool handedOver_ = false;
};

const std::shared_ptr<TextPreparation>& TextPreparation::Shared() {
    static const std::shared_ptr<TextPreparation> shared = std::make_shared<TextPreparation>();
    return shared;
}

void TextPreparation::PrepareText(bool cleaning, std::string_view bytes, PreparedBook& book) {
    Prepare(cleaning, bytes, book.Threaded(), book.StartOffset(),
            [&book](const BookCall& call) { call(book); });
}

void TextPreparation::Prepare(bool cleaning, std::string_view bytes, bool threaded,
                              std::int64_t startOffset, const Deliver& deliver) {
    deliver([](PreparedBook& book) {
        book.SetLoading(true);
        book.ClearLines();
        book.SetLoading(false);
    });
    Walk walk(*this, threaded, startOffset, deliver);
    if (!cleaning) {
        for (const auto& line : *RawLines()) {
            if (!walk.Take(line)) {
                return;
            }
        }
        walk.Finish();
        return;
    }
    auto rawText = std::make_shared<std::string>();
    auto rawLines = std::make_shared<std::vector<std::string>>();
    CleanLineReader reader(bytes, *rawText);
    std::string line;
    bool stopped = false;
    while (!stopped && reader.Next(line)) {
        const std::size_t first = rawLines->size();
        AppendCutLine(std::move(line), *rawLines);
        for (std::size_t i = first; i < rawLines->size() && !stopped; ++i) {
            stopped = !walk.Take((*rawLines)[i]);
        }
    }
    Publish(std::move(rawText), std::move(rawLines));
    if (!stopped) {
        walk.Finish();
    }
}

std::vector<std::string> TextPreparation::PrepareChunk(std::vector<std::string> chunk) {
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
    if (Reflow()) {
        ReflowParagraphs(chunk);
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
    DecodeText(lines, Switches());
    if (Reflow()) {
        ReflowParagraphs(lines);
    }
    target.ReplaceLines(std::move(lines));
}

void TextPreparation::StopPreparation() {
    if (prepRunning_.load()) {
        prepStop_.store(true);
        const auto deadline = std::chrono::steady_clock::now() + kStopWait;
        while (prepRunning_.load() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kPoll);
        }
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
    std::lock_guard lock(rawMutex_);
    return rawText_;
}

std::shared_ptr<const std::vector<std::string>> TextPreparation::RawLines() const {
    std::lock_guard lock(rawMutex_);
    return rawLines_;
}

void TextPreparation::Publish(std::shared_ptr<const std::string> text,
                              std::shared_ptr<const std::vector<std::string>> lines) {
    std::lock_guard lock(rawMutex_);
    rawText_ = std::move(text);
    rawLines_ = std::move(lines);
}

}  // namespace vellumar
