/*
 * Maps an --encoding name or number to its code page number, matching names after folding ASCII
 * capitals to lower case.
 */
#include "cli/EncodingName.h"

#include <map>

namespace vellumar::cli {

std::optional<int> EncodingNumber(const std::string& name) {
    static const std::map<std::string, int> kNames = {
        {"gbk", 936},           {"gb2312", 936}, {"cp936", 936},         {"936", 936},
        {"big5", 950},          {"cp950", 950},  {"950", 950},           {"windows-1252", 1252},
        {"cp1252", 1252},       {"1252", 1252},  {"utf-8", kUtf8Number}, {"utf8", kUtf8Number},
        {"65001", kUtf8Number},
    };
    // Only A to Z are folded, so "UTF-8" finds "utf-8"; any other byte, non-ASCII letters
    // included, must match exactly.
    std::string lower = name;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    auto found = kNames.find(lower);
    return found != kNames.end() ? std::optional<int>(found->second) : std::nullopt;
}

}  // namespace vellumar::cli
