// Favorite.dat: the favourites tree. What is read and written back must read back the same.
#include "FuzzSupport.h"
#include "collections/CollectionTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellumar;
    CollectionTree tree(NodeSpec{"Favorite", 0, 1, "Favorite"});
    if (!tree.Parse(fuzz::Bytes(data, size))) {
        return 0;
    }
    const std::string once = tree.Format();
    CollectionTree again(NodeSpec{"Favorite", 0, 1, "Favorite"});
    fuzz::Check(again.Parse(once), "a saved tree cannot be read");
    fuzz::Check(again.Format() == once, "a saved tree changes");
    return 0;
}
