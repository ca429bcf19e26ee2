#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vellumar::fuzz {

/// A folder private to this process for files the parsers read and write, made on first use in
/// /dev/shm (else $TMPDIR or /tmp) and removed at exit.
const std::string& ScratchFolder();
/// Writes `bytes` whole to `name` in the scratch folder and returns its path.
std::string WriteScratch(const std::string& name, std::string_view bytes);
/// Empties the scratch sub-folder `name` (made when missing) and returns its path.
std::string FreshScratchFolder(const std::string& name);
/// Whether nothing but the names in `keep` lies directly in `folder`.
bool FolderHoldsOnly(const std::string& folder, std::initializer_list<std::string> keep);

/// A finding that is not a crash: prints what broke and aborts, so libFuzzer keeps the input.
[[noreturn]] void Fail(const char* what);
inline void Check(bool ok, const char* what) {
    if (!ok) {
        Fail(what);
    }
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace vellumar::fuzz

namespace vellumar::fuzz {

/// The folder of the running harness, where the plug-ins are built too.
std::string ProgramFolder();
/// Loads a plug-in of the program's folder for good, so that its code coverage stays mapped
/// while the program under test loads and unloads it.
void PinPlugin(const std::string& fileName);

}  // namespace vellumar::fuzz
