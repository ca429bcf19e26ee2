#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vellumar {

/// The register of extracted archive members: one line key "?" value per member, where the key
/// is the member's folder path inside its archive plus its name and the value its full archive
/// path. Keys compare without regard to ASCII letter case.
class TempRegister {
public:
    /// Reads the register file; a file that is missing or cannot be read leaves it empty. A link
    /// at the file's place is never followed, neither here nor by Save, which replaces it.
    void Load(const std::string& file);
    /// Writes the whole register to `file` (CR LF after each line). Empty text on success.
    std::string Save(const std::string& file) const;

    /// The value of `key`, or nullptr when it has no line.
    const std::string* Find(const std::string& key) const;
    /// Replaces the value of an existing key, else appends a line.
    void Record(const std::string& key, const std::string& value);
    std::size_t Size() const { return lines_.size(); }

private:
    std::vector<std::pair<std::string, std::string>> lines_;
};

}  // namespace vellumar
