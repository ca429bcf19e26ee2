// Cards.dat: the card tree and each card's record (Base64 texts and a date).
#include "FuzzSupport.h"
#include "collections/CardRecord.h"
#include "collections/CollectionTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellumar;
    // One fixed day is passed to every parse, so a record and its re-read are judged against the
    // same date.
    const CardDate today{2026, 12, 12};
    const CardRecord direct = ParseCardRecord(fuzz::Bytes(data, size), today);
    fuzz::Check(ParseCardRecord(FormatCardRecord(direct), today) == direct,
                "a saved card reads back different");
    CollectionTree tree(NodeSpec{"Cards", 0, 1, {}});
    // Input with no lines ends the run; any other outcome, repaired or not, must format to a tree
    // that reads back clean.
    if (tree.Parse(fuzz::Bytes(data, size)) == ParseOutcome::NoLines) {
        return 0;
    }
    CollectionTree again(NodeSpec{"Cards", 0, 1, {}});
    fuzz::Check(again.Parse(tree.Format()) == ParseOutcome::Clean,
                "a saved card tree does not read cleanly");
    for (TreeNode* node : tree.InOrder()) {
        // Each node's data is also read as a card record and must survive a format and re-read.
        const CardRecord card = ParseCardRecord(node->spec.data, today);
        fuzz::Check(ParseCardRecord(FormatCardRecord(card), today) == card,
                    "a saved card reads back different");
    }
    return 0;
}
