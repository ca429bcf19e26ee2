#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BookEncoding.h"
#include "platform/CodePage.h"
#include "platform/WakeSignal.h"
#include "textconv/PreparedBook.h"
#include "textconv/Reflow.h"
#include "textconv/TransferDecoders.h"

namespace vellumar {

class BookTextStream;

/// Automatic GB2312/Big5 conversion while preparing (setting `gbbig5`).
enum class ConversionMode { None = 0, AutoBig5ToGb = 1, AutoGbToBig5 = 2 };

/// Conversion asked for by the reading window when it prepares the kept text again.
enum class ConversionType { None = 0, Big5ToGb = 1, GbToBig5 = 2 };

/// Turns loaded bytes into book lines: cleaning, cutting long lines, conversion, transfer
/// decoding and paragraph reflow, handed to the book at once or in chunks of 1000 lines.
///
/// One object serves the whole program (`Shared`), both book views alike: it keeps the last
/// loaded text so that a change of decoding or conversion can prepare it again. A background
/// run (`TProcTextThread`) holds a reference to it, so it outlives every run.
class TextPreparation : public std::enable_shared_from_this<TextPreparation> {
public:
    /// Lines between the checks whether a chunk reaches past the reading position.
    static constexpr std::size_t kChunkLines = 1000;
    /// Texts up to this many bytes are prepared inline by the loader.
    static constexpr std::size_t kInlineLimit = 10000;

    static const std::shared_ptr<TextPreparation>& Shared();

    /// Prepares `bytes` (when `cleaning`; else the kept raw lines) into `book` on this thread,
    /// which must be the UI thread.
    void PrepareText(bool cleaning, std::string_view bytes, PreparedBook& book);

    /// Rebuilds `target`'s lines from the kept raw text with `type` and the current switches.
    /// UI thread only.
    void RedecodeText(ConversionType type, PreparedBook& target);

    /// Like RedecodeText without a GB/Big5 conversion, but over `converted`: the kept raw text
    /// as a conversion made elsewhere turned it (by phrases, on a worker thread). The raw text
    /// stays as it was, so choosing no conversion afterwards gives the book back unchanged.
    /// UI thread only.
    void RedecodeConverted(std::string_view converted, PreparedBook& target);
    /// Asks a running background preparation to stop and waits up to 10 s for it to end.
    void StopPreparation();

    /// Starts a new run and returns its number. What an earlier run posted to a book and has not
    /// reached it yet (a run stopped while the UI thread waited for it) is then dropped, so a
    /// stopped book's chunks never land in the text that replaced it.
    std::uint64_t BeginRun() { return ++run_; }
    bool IsCurrentRun(std::uint64_t run) const { return run_.load() == run; }

    bool PrepRunning() const { return prepRunning_.load(); }
    bool PrepStop() const { return prepStop_.load(); }
    void SetPrepRunning(bool running) {
        prepRunning_.store(running);
        runEnded_.Notify();
    }

    DecodeSwitches Switches() const;
    void SetSwitches(DecodeSwitches switches);
    ConversionMode Mode() const { return mode_.load(); }
    void SetMode(ConversionMode mode) { mode_.store(mode); }
    /// Paragraph reflow (setting `autosort`).
    /// The code page of the text prepared (the book's); the running one until set.
    const CodePage& Encoding() const { return *encoding_.load(); }
    void SetEncoding(const CodePage& page) { encoding_.store(&page); }
    bool Reflow() const { return reflow_.load(); }
    void SetReflow(bool on) { reflow_.store(on); }

    /// Check mark of the "Big5 to GB" conversion command (671).
    bool ConversionFlagA() const { return flagA_.load(); }
    /// Check mark of the "GB to Big5" conversion command (672).
    bool ConversionFlagB() const { return flagB_.load(); }
    /// Check mark of the HTML command; every prepared chunk clears it.
    bool HtmlFlag() const { return htmlFlag_.load(); }
    void SetHtmlFlag(bool on) { htmlFlag_.store(on); }

    /// The last loaded text after cleaning. A book prepared from its file is not kept: its file
    /// is read again when asked, and the text read is shared while anyone holds it.
    std::shared_ptr<const std::string> RawText() const;
    /// The raw text's lines, none longer than 1023 bytes. Worked out from the raw text when
    /// asked, so a large book is not kept twice.
    std::vector<std::string> RawLines() const;

    /// Runs a change of the book on the UI thread: at once for an inline run, posted by a
    /// background run.
    using BookCall = std::function<void(PreparedBook&)>;
    using Deliver = std::function<void(BookCall)>;

    /// The whole preparation with the book's flags taken beforehand; `deliver` carries every
    /// change to the book. `run` is the number `BeginRun` gave it: a run that a newer one has
    /// replaced by the time it ends does not keep its text as the raw text. `TProcTextThread`
    /// runs this on its own thread.
    void Prepare(bool cleaning, std::string_view bytes, bool threaded, std::int64_t startOffset,
                 const Deliver& deliver, std::uint64_t run);
    /// Like Prepare with cleaning, over a book file's text as `stream` reads it piece by piece.
    /// The raw text kept is the file at `path` (read again in the stream's form when it is
    /// needed), or none when `path` is empty.
    void PrepareStream(BookTextStream& stream, const std::string& path, bool threaded,
                       std::int64_t startOffset, const Deliver& deliver, std::uint64_t run);

private:
    class Walk;

    /// Decodes and reflows the lines of a whole text and gives them to `target`.
    void ReplaceDecoded(std::vector<std::string> lines, PreparedBook& target);
    /// Converts, decodes and (with `reflow`) reflows one chunk for the book; `pieces` says which
    /// of its lines continue a cut line.
    std::vector<std::string> PrepareChunk(std::vector<std::string> chunk, CutPieces pieces,
                                          bool reflow);
    /// Keeps `text`, or else the file at `path` in `encoding`, as the raw text.
    void Publish(std::shared_ptr<const std::string> text, const std::string& path,
                 BookEncoding encoding, std::uint64_t run);

    std::atomic<std::uint64_t> run_{0};
    std::atomic<bool> prepRunning_{false};
    WakeSignal runEnded_;  // rung when prepRunning_ changes
    std::atomic<bool> prepStop_{false};
    std::atomic<bool> base64_{false};
    std::atomic<bool> quotedPrintable_{false};
    std::atomic<bool> hz_{false};
    std::atomic<ConversionMode> mode_{ConversionMode::None};
    std::atomic<bool> reflow_{true};
    std::atomic<const CodePage*> encoding_{&CodePage::Running()};
    std::atomic<bool> flagA_{false};
    std::atomic<bool> flagB_{false};
    std::atomic<bool> htmlFlag_{false};

    mutable std::mutex rawMutex_;
    std::shared_ptr<const std::string> rawText_ = std::make_shared<const std::string>();
    std::string rawPath_;  // when set, the raw text is this file's
    BookEncoding rawEncoding_ = BookEncoding::Gbk;
    mutable std::weak_ptr<const std::string> rawRead_;  // the file as last read again
};

}  // namespace vellumar
