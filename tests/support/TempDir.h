#pragma once

#include <filesystem>
#include <string>

namespace vellumar::testing {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    /// Writes `bytes` to a file at `relative` (folders created) and returns its full path.
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

/// The whole content of a file, or an empty string when it cannot be read.
std::string ReadAll(const std::filesystem::path& path);

}  // namespace vellumar::testing
