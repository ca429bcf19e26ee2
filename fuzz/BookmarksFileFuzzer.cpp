// vmrbm.dat: the bookmark list. What is read and written back must read back the same.
#include "FuzzSupport.h"
#include "collections/BookmarkList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellumar;
    const std::string once = BookmarkList::Parse(fuzz::Bytes(data, size)).Format();
    BookmarkList again;
    fuzz::Check(again.Read(once) != ParseOutcome::Repaired, "a saved bookmark list is damaged");
    fuzz::Check(again.Format() == once, "a saved bookmark list changes");
    return 0;
}
