#include "browser/TempRegister.h"

#include <algorithm>
#include <cctype>

#include "platform/AtomicFile.h"

namespace vellumar {
namespace {

bool SameKey(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

void TempRegister::Load(const std::string& file) {
    lines_.clear();
    std::optional<std::string> content = ReadWholeFile(file, LinkUse::Refuse);
    if (!content) {
        return;
    }
    std::size_t pos = 0;
    while (pos < content->size()) {
        std::size_t end = content->find('\n', pos);
        if (end == std::string::npos) {
            end = content->size();
        }
        std::string line = content->substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::size_t separator = line.find('?');
        if (separator == std::string::npos || separator == 0) {
            continue;  // not a register line
        }
        lines_.emplace_back(line.substr(0, separator), line.substr(separator + 1));
    }
}

std::string TempRegister::Save(const std::string& file) const {
    std::string text;
    for (const auto& [key, value] : lines_) {
        text += key;
        text += '?';
        text += value;
        text += "\r\n";
    }
    return WriteFileAtomically(file, text, LinkUse::Refuse);
}

const std::string* TempRegister::Find(const std::string& key) const {
    for (const auto& line : lines_) {
        if (SameKey(line.first, key)) {
            return &line.second;
        }
    }
    return nullptr;
}

void TempRegister::Record(const std::string& key, const std::string& value) {
    for (auto& line : lines_) {
        if (SameKey(line.first, key)) {
            line.second = value;
            return;
        }
    }
    lines_.emplace_back(key, value);
}

}  // namespace vellumar
