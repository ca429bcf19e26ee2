#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vellumar {

/// A converter plug-in: the type code it serves and its file name without folder.
struct ConverterPlugin {
    const char* typeCode;
    const char* fileName;
};

/// The document types read through plug-ins, in the order ConvertFile tries them: the seven of
/// old, then EPUB books.
const std::vector<ConverterPlugin>& KnownConverters();

inline constexpr std::int64_t kConverterNotLoaded = -1;
inline constexpr std::int64_t kConverterCannotOpen = -2;
/// Size of the shared text buffer: one read step of a full conversion.
inline constexpr std::uint32_t kConverterStep = 65536;

/// The converter plug-ins of the process, loaded once from the plug-in folders and freed at exit.
/// One conversion at a time, on the UI thread.
class Converters {
public:
    /// The process-wide set, loaded from PluginFolders() on first use.
    static Converters& Instance();

    /// Loads every known plug-in found in `folder` (a missing or incomplete one stays unloaded)
    /// and deletes the settings files the plug-ins leave there; the destructor deletes them too.
    explicit Converters(const std::string& folder);
    /// Loads from the first of `folders` that holds each plug-in.
    explicit Converters(const std::vector<std::string>& folders);
    ~Converters();
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;

    bool IsLoaded(const std::string& typeCode) const;

    /// Converts `path` with the plug-in of `typeCode` (exact match) into `text`. Returns the
    /// number of bytes, kConverterNotLoaded or kConverterCannotOpen; 0 for an unknown code.
    /// `limit` 0 reads everything in kConverterStep steps; a limit up to kConverterStep is a
    /// single read of that size; a larger limit is served in steps up to the limit.
    /// `textCodePage`, when given, receives the code page of the text: the running one, or
    /// 65001 when the plug-in handed over UTF-8.
    std::int64_t ConvertFile(const std::string& path, const std::string& typeCode,
                             std::int64_t limit, std::string& text, int* textCodePage = nullptr);

private:
    struct Plugin;
    std::int64_t ConvertDocument(const Plugin& plugin, const std::string& path, std::int64_t limit,
                                 std::string& text, int* textCodePage);

    std::vector<std::string> folders_;
    std::vector<Plugin> plugins_;
};

/// Folders searched for plug-ins: the executable's folder, then the install's library folder.
std::vector<std::string> PluginFolders();
/// The first existing `folder/fileName` of PluginFolders(), else the name in the first folder.
std::string FindPlugin(const std::string& fileName);

}  // namespace vellumar
