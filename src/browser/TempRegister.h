#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vellumar {

/// The register of extracted archive members: one line per copy in the temporary archive
/// folder, key "?" value "?" identity, where the key is the copy's place below the folder (the
/// member's folder path inside its archive plus its name), the value the member's full archive
/// path and the identity what the archive was when the copy was made (its size and modification
/// time, and for a ZIP member its position). Keys compare without regard to ASCII letter case.
///
/// In the file, "%", "?", CR, LF and TAB inside a field are written as "%" and two hex digits, so
/// that a member named with a line break stays on its line. A line of an older form, without the
/// identity, says nothing about which archive its copy came from: it is set aside as stale.
class TempRegister {
public:
    struct Line {
        std::string key;
        std::string value;
        std::string identity;
    };

    /// Reads the register file; a file that is missing or cannot be read leaves it empty. A link
    /// at the file's place is never followed, neither here nor by Save, which replaces it.
    void Load(const std::string& file);
    /// Writes the whole register to `file` (CR LF after each line). Empty text on success.
    std::string Save(const std::string& file) const;

    /// The value of `key`, or nullptr when it has no line.
    const std::string* Find(const std::string& key) const;
    /// The whole line of `key`, or nullptr.
    const Line* FindLine(const std::string& key) const;
    /// Replaces the value and identity of an existing key, else appends a line.
    void Record(const std::string& key, const std::string& value, const std::string& identity = {});
    /// Drops the line of `key`, if there is one.
    void Remove(const std::string& key);
    const std::vector<Line>& Lines() const { return lines_; }
    std::size_t Size() const { return lines_.size(); }
    /// The keys of the stale lines the last Load set aside, handed over once.
    std::vector<std::string> TakeStaleKeys() { return std::exchange(stale_, {}); }

    /// The escaped form of a field, and back.
    static std::string Encode(const std::string& field);
    static std::string Decode(const std::string& field);

private:
    std::vector<Line> lines_;
    std::vector<std::string> stale_;
};

}  // namespace vellumar
