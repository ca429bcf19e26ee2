#include "textconv/BookDecoding.h"

#include <algorithm>
#include <cstring>

#include "platform/BookDecoder.h"
#include "textconv/EncodingDetection.h"

namespace vellumar {
namespace {

// From `from` on, where the bytes before are known to be ASCII.
std::size_t FirstHighByte(std::string_view bytes, std::size_t from) {
    for (std::size_t i = from; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            return i;
        }
    }
    return bytes.size();
}

}  // namespace

DecodedBook DecodeBookFile(std::string_view fileBytes, std::optional<BookEncoding> chosen,
                           const CodePage& running) {
    DecodedBook book;
    book.encoding = chosen ? *chosen : DetectEncoding(fileBytes, running);
    book.text = DecodeBook(fileBytes, book.encoding);
    return book;
}

BookTextStream::BookTextStream(std::string head, ReadMore more, std::optional<BookEncoding> chosen,
                               const CodePage& running)
    : more_(std::move(more)), bytes_(std::move(head)), readAll_(!more_) {
    if (chosen) {
        encoding_ = *chosen;
    } else {
        while (!readAll_ && DetectionNeedsMore()) {
            ReadBlock();
        }
        encoding_ = DetectEncoding(bytes_, running);
    }
    decoder_ = std::make_unique<BookDecoder>(encoding_);
}

BookTextStream::~BookTextStream() = default;

// Detection looks at the start of the file and at a window from its first byte outside ASCII:
// with both read, reading on could not change what it finds.
bool BookTextStream::DetectionNeedsMore() {
    firstHigh_ = FirstHighByte(bytes_, firstHigh_);
    if (bytes_.size() < kDetectionWindow) {
        return true;
    }
    return firstHigh_ == bytes_.size() || bytes_.size() - firstHigh_ < kDetectionWindow;
}

bool BookTextStream::ReadBlock() {
    if (readAll_) {
        return false;
    }
    const std::size_t before = bytes_.size();
    bytes_.resize(before + kReadBytes);
    const std::size_t got = more_(bytes_.data() + before, kReadBytes);
    bytes_.resize(before + got);
    if (got == 0) {
        readAll_ = true;
        more_ = nullptr;  // the file is closed as soon as it is read
    }
    return got > 0;
}

void BookTextStream::Fill() {
    if (bytes_.empty() && !readAll_ && decoder_->PassesThrough()) {
        // Text held as stored is read straight into place.
        const std::size_t before = text_.size();
        text_.resize(before + kReadBytes);
        const std::size_t got = more_(text_.data() + before, kReadBytes);
        text_.resize(before + got);
        if (got > 0) {
            return;
        }
        readAll_ = true;
        more_ = nullptr;
    }
    if (bytes_.empty()) {
        ReadBlock();
    }
    // What detection read ahead is decoded a block at a time as well, so the first piece stays
    // small. The end of the file is known only once a read comes back empty; until then the last
    // bytes may begin a character the next read completes.
    const std::size_t slice = std::min(kReadBytes, bytes_.size() - bytesUsed_);
    const bool last = readAll_ && bytesUsed_ + slice == bytes_.size();
    decoder_->Decode(std::string_view(bytes_).substr(bytesUsed_, slice), last, text_);
    bytesUsed_ += slice;
    if (bytesUsed_ == bytes_.size()) {
        bytesUsed_ = 0;
        if (bytes_.capacity() > kReadBytes * 2) {
            std::string().swap(bytes_);
        } else {
            bytes_.clear();
        }
    }
    decodedAll_ = last;
}

std::size_t BookTextStream::CutPoint(std::size_t from) const {
    for (std::size_t i = text_.size(); i > from; --i) {
        const char c = text_[i - 1];
        if (c == '\n' || (c == '\r' && i < text_.size())) {
            return i;
        }
    }
    return 0;
}

bool BookTextStream::Next(std::string& piece) {
    // The first piece is what has been read so far, so the first screen waits for no more.
    const std::size_t wanted = handedOut_ ? kPieceBytes : 1;
    handedOut_ = true;
    while (!decodedAll_ && text_.size() < wanted) {
        Fill();
    }
    std::size_t cut = decodedAll_ ? text_.size() : CutPoint(0);
    while (cut == 0 && !decodedAll_) {
        // A line longer than a piece comes whole; only what was added (and a CR that ended the
        // text before) is looked at again.
        const std::size_t seen = text_.empty() ? 0 : text_.size() - 1;
        Fill();
        cut = decodedAll_ ? text_.size() : CutPoint(seen);
    }
    if (cut == 0) {
        return false;
    }
    // The piece takes the text's buffer and the text the piece's old one, so that neither the
    // piece nor the buffers are copied: only the start of a line the cut leaves behind is.
    std::swap(piece, text_);
    text_.assign(piece, cut);
    piece.resize(cut);
    return true;
}

}  // namespace vellumar
