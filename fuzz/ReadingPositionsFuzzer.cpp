// bookmarks.dat: the reading position of each of the last books.
#include "FuzzSupport.h"
#include "book/ReadingPositions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellumar;
    const std::string path = fuzz::WriteScratch("bookmarks.dat", fuzz::Bytes(data, size));
    const ReadingPositions first = ReadingPositions::Load(path);
    // However many lines the file holds, the load must cap the list at kMaxBooks entries.
    fuzz::Check(first.Entries().size() <= ReadingPositions::kMaxBooks, "more than 30 books");
    // Save reports success with an empty string; any message is a finding.
    fuzz::Check(first.Save(path).empty(), "the list cannot be saved");
    const ReadingPositions second = ReadingPositions::Load(path);
    // Entries are compared by index below, so both loads must give the same count in the same
    // order.
    fuzz::Check(second.Entries().size() == first.Entries().size(), "saving loses lines");
    for (std::size_t i = 0; i < first.Entries().size(); ++i) {
        const auto& a = first.Entries()[i];
        const auto& b = second.Entries()[i];
        fuzz::Check(a.path == b.path && a.offset == b.offset && a.unparsed == b.unparsed,
                    "a line changes when saved and read back");
        // Every path read from the file must resolve to an offset of at least 1.
        fuzz::Check(first.OffsetOf(a.path) >= 1, "an offset below 1");
    }
    return 0;
}
