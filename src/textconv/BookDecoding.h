#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/BookEncoding.h"
#include "platform/CodePage.h"

namespace vellumar {

class BookDecoder;

/// A book file's text as the engine holds it, and the form it was read in.
struct DecodedBook {
    std::string text;  ///< in `HeldCodePage(encoding)`
    BookEncoding encoding = BookEncoding::Gbk;
    const CodePage& Page() const { return HeldCodePage(encoding); }
};

/// Reads `fileBytes` in `chosen` when given (a user's choice), else in the form detection finds.
DecodedBook DecodeBookFile(std::string_view fileBytes, std::optional<BookEncoding> chosen,
                           const CodePage& running);

/// Reads on in a file into `into`, at most `most` bytes; returns how many, 0 at the end of the
/// file or when it cannot be read any further.
using ReadMore = std::function<std::size_t(char* into, std::size_t most)>;

/// A book file's text handed out in pieces, each ending after a line break (the last one at the
/// end of the file), so that a large book is prepared while it is still being read and is never
/// held whole besides its lines. The pieces together are the text `DecodeBookFile` gives.
class BookTextStream {
public:
    /// Bytes read from the file at a time.
    static constexpr std::size_t kReadBytes = std::size_t{256} << 10;
    /// A piece after the first holds at least this much text unless the file ends first.
    static constexpr std::size_t kPieceBytes = std::size_t{256} << 10;

    /// `head` is the start of the file, read already; `more` reads on from there (empty when
    /// `head` is the whole file). Without `chosen` the form is detected, reading on as far as
    /// detection looks.
    BookTextStream(std::string head, ReadMore more, std::optional<BookEncoding> chosen,
                   const CodePage& running);
    ~BookTextStream();
    BookTextStream(const BookTextStream&) = delete;
    BookTextStream& operator=(const BookTextStream&) = delete;

    BookEncoding Encoding() const { return encoding_; }
    const CodePage& Page() const { return HeldCodePage(encoding_); }

    /// The next piece of text into `piece`; false when the text has all been handed out.
    bool Next(std::string& piece);

private:
    bool DetectionNeedsMore();
    /// Reads one more block of the file into `bytes_`; false at its end.
    bool ReadBlock();
    /// Decodes what has been read, reading first when nothing is waiting.
    void Fill();
    /// Where the text read so far may be cut: after its last line break that cannot be the CR
    /// of a CR LF, looking no further back than `from`; 0 when there is none.
    std::size_t CutPoint(std::size_t from) const;

    ReadMore more_;
    std::string bytes_;  // read, not decoded yet from `bytesUsed_` on
    std::size_t bytesUsed_ = 0;
    std::string text_;           // decoded, not handed out yet
    std::size_t firstHigh_ = 0;  // the bytes before it are ASCII
    bool readAll_ = false;
    bool decodedAll_ = false;
    bool handedOut_ = false;
    BookEncoding encoding_;
    std::unique_ptr<BookDecoder> decoder_;
};

}  // namespace vellumar
