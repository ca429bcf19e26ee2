/*
 * Loads a book for the command-line tools the way the reader loads it. The file list's loader
 * reads the file's head and keeps the rest, and a BookTextStream is built from both in the asked
 * or detected form. The text preparation then hands its prepared lines to a BookLines through
 * CollectedLines. LoadBookLines wraps that reading so that running out of memory becomes an error
 * message instead of an exception. ToolTypeCodes gives the loader its type lookup, and LoadFailure
 * turns the loader's negative lengths into messages.
 */
#include "cli/BookLoading.h"

#include <QString>
#include <new>
#include <utility>
#include <vector>

#include "book/BookLines.h"
#include "browser/ArchivePath.h"
#include "browser/FileListState.h"
#include "options/FileTypes.h"
#include "reading/BookSource.h"
#include "textconv/BookDecoding.h"
#include "textconv/PreparedBook.h"
#include "textconv/TextPreparation.h"

namespace vellumar::cli {
namespace {

/// The lines the book receives, taken silently: only a reader waiting for more lines hears of them.
class CollectedLines final : public PreparedBook {
public:
    explicit CollectedLines(BookLines& lines) : lines_(lines) {}
    bool Threaded() const override { return true; }
    // Book offsets count from 1, the same start the chapters command uses for the offsets it
    // prints.
    std::int64_t StartOffset() const override { return 1; }
    void SetLoading(bool) override {}
    void ClearLines() override { lines_.ClearSilently(); }
    void AppendLines(std::vector<std::string> more) override {
        lines_.AppendSilently(std::move(more));
    }
    void ReplaceLines(std::vector<std::string> all) override {
        lines_.AssignSilently(std::move(all));
    }
    void TextChanged() override {}

private:
    BookLines& lines_;
};

// A memory error is checked before the length, so a load that ran out of memory is reported as
// such and not as an unreadable file.
std::string ReadBookLines(const std::string& command, const std::string& path, bool reflow,
                          std::optional<BookEncoding> encoding, BookLines& lines,
                          const CodePage*& page,
                          const std::function<void(const CodePage&)>& ready) {
    FileListState list;
    list.SetTypeCodeLookup(ToolTypeCodes());
    list.LoadFileHead(QString::fromStdString(path), BookTextStream::kReadBytes, false);
    if (!list.MemoryError().empty()) {
        return command + ": " + list.MemoryError();
    }
    if (list.LoadedLength() < 0) {
        return LoadFailure(command, path, list.LoadedLength());
    }
    std::string head = list.TakeLoadedText();
    // The taken text is cut to the length the loader reports, so only loaded bytes reach the
    // stream.
    head.resize(static_cast<std::size_t>(list.LoadedLength()));
    // A converted document says its form, whatever was asked.
    if (std::optional<BookEncoding> converted = list.LoadedEncoding()) {
        encoding = converted;
    }
    // The running code page is passed along with the head and the rest of the file.
    BookTextStream stream(std::move(head), list.TakeRest(), encoding, CodePage::Running());
    page = &stream.Page();
    // The code page is reported before PrepareStream runs, so whatever `ready` starts already
    // knows the page when the first lines arrive.
    if (ready) {
        ready(*page);
    }
    TextPreparation preparation;
    preparation.SetReflow(reflow);
    preparation.SetEncoding(*page);
    CollectedLines target(lines);
    // Each call the preparation makes is run against CollectedLines, so the lines land in `lines`
    // chunk by chunk.
    preparation.PrepareStream(
        stream, {}, true, 1, [&target](const TextPreparation::BookCall& call) { call(target); },
        preparation.BeginRun());
    return {};
}

}  // namespace

TypeCodeLookup ToolTypeCodes() {
    // The default table is built once, and every call of the returned lookup shares it through the
    // captured shared_ptr.
    auto table = std::make_shared<const FileTypeTable>(FileTypeTable::Defaults());
    return [table](const std::string& path) {
        return ReadingTypeCode(path, table->FileKind(NamePart(path)));
    };
}

std::string LoadFailure(const std::string& command, const std::string& path, std::int64_t length) {
    // -1 means no converter plug-in took the file, and FileLoader::kUnknownType means it is not
    // text. Any other negative length gets the plain "cannot read" message.
    switch (length) {
        case -1:
            return command + ": no converter plug-in reads " + path;
        case FileLoader::kUnknownType:
            return command + ": " + NotTextMessage(path);
        default:
            return command + ": cannot read " + path;
    }
}

// In chunks, so that a large book is never held as one list of lines.
std::string LoadBookLines(const std::string& command, const std::string& path, bool reflow,
                          std::optional<BookEncoding> encoding, BookLines& lines,
                          const CodePage*& page,
                          const std::function<void(const CodePage&)>& ready) {
    // A book whose memory runs out part way is given up, and the command says why.
    try {
        return ReadBookLines(command, path, reflow, encoding, lines, page, ready);
    } catch (const std::bad_alloc&) {
        return command + ": not enough memory to read " + path;
    }
}

}  // namespace vellumar::cli
