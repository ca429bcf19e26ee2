#include "reading/BookSource.h"

#include "options/FileTypes.h"

namespace vellumar {

BookSource ClassifyBook(std::string_view path, std::string_view typeCode, bool clipboard) {
    if (clipboard) {
        return BookSource::Clipboard;
    }
    if (path.find('|') != std::string_view::npos) {
        return BookSource::ArchiveMember;
    }
    return typeCode == kTextTypeCode ? BookSource::TextFile : BookSource::ConvertedFile;
}

std::string ProposedSaveName(std::string_view path) {
    std::string folder;
    std::string_view name = path;
    const std::size_t bar = path.find('|');
    if (bar != std::string_view::npos) {
        const std::string_view archive = path.substr(0, bar);
        const std::size_t slash = archive.rfind('/');
        folder = slash == std::string_view::npos ? std::string()
                                                 : std::string(archive.substr(0, slash + 1));
        name = path.substr(bar + 1);
    }
    const std::size_t slash = name.rfind('/');
    if (bar == std::string_view::npos) {
        folder = slash == std::string_view::npos ? std::string()
                                                 : std::string(name.substr(0, slash + 1));
    }
    std::string base(slash == std::string_view::npos ? name : name.substr(slash + 1));
    const std::size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        base.erase(dot);
    }
    if (base.empty()) {
        base = "noname";
    }
    return folder + base + ".txt";
}

}  // namespace vellumar
