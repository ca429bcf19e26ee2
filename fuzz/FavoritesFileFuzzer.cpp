// Favorite.dat: the favourites tree. What is read and written back must read back cleanly and
// the same, and no line is lost: every line that is not blank becomes a node.
#include <algorithm>

#include "FuzzSupport.h"
#include "collections/CollectionTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellumar;
    const std::string_view text = fuzz::Bytes(data, size);
    CollectionTree tree(NodeSpec{"Favorite", 0, 1, "Favorite"});
    if (tree.Parse(text) == ParseOutcome::NoLines) {
        return 0;
    }
    std::size_t lines = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines += line.find_first_not_of("\t ") != std::string_view::npos ? 1 : 0;
        start = end + 1;
    }
    fuzz::Check(tree.InOrder().size() == lines, "a line of the file is lost");
    const std::string once = tree.Format();
    CollectionTree again(NodeSpec{"Favorite", 0, 1, "Favorite"});
    fuzz::Check(again.Parse(once) == ParseOutcome::Clean, "a saved tree does not read cleanly");
    fuzz::Check(again.Format() == once, "a saved tree changes");
    return 0;
}
