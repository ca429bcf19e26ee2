// vmrtags.dat: the mark-pen entries of every book, and each entry's numbers.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "book/MarkEntry.h"
#include "book/MarkFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellumar;
    const std::string path = fuzz::WriteScratch("vmrtags.dat", fuzz::Bytes(data, size));
    MarkFile marks(path);
    for (const std::string& book : marks.Books()) {
        const std::vector<std::string> entries = marks.EntriesOf(book);
        for (const std::string& entry : entries) {
            if (auto mark = ParseMarkEntry(entry)) {
                mark->FirstOffset();
                mark->LastOffset();
            }
        }
        // Leaving a book writes its list back; once written, the list must read back unchanged.
        if (!marks.Store(book, entries)) {
            continue;
        }
        const std::vector<std::string> stored = MarkFile(path).EntriesOf(book);
        if (marks.Store(book, stored)) {
            fuzz::Check(MarkFile(path).EntriesOf(book) == stored, "stored entries change");
        }
    }
    return 0;
}
