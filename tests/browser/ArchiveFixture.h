#pragma once

// Writes small ZIP archives for the archive tests with libarchive, member names as raw bytes.

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace vellumar::testing {

struct ZipMember {
    std::string name;  ///< stored bytes; a trailing "/" makes a folder entry
    std::string content;
};

/// Switches the character type of the C locale to "C" for the length of a scope. Under a UTF-8
/// locale libarchive flags every name as UTF-8, also bytes that are not; common archivers store
/// names as raw bytes without that flag, and so do the fixtures.
class RawNameLocale {
public:
    RawNameLocale() : saved_(std::setlocale(LC_CTYPE, nullptr)) { std::setlocale(LC_CTYPE, "C"); }
    ~RawNameLocale() { std::setlocale(LC_CTYPE, saved_.c_str()); }
    RawNameLocale(const RawNameLocale&) = delete;
    RawNameLocale& operator=(const RawNameLocale&) = delete;

private:
    std::string saved_;
};

/// Writes `members` to `path` in this order; a non-empty `password` encrypts every file.
inline void WriteZip(const std::filesystem::path& path, const std::vector<ZipMember>& members,
                     const std::string& password = {}) {
    RawNameLocale rawNames;
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    if (!password.empty()) {
        ASSERT_EQ(archive_write_set_options(writer, "zip:encryption=zipcrypt"), ARCHIVE_OK)
            << archive_error_string(writer);
        ASSERT_EQ(archive_write_set_passphrase(writer, password.c_str()), ARCHIVE_OK);
    }
    ASSERT_EQ(archive_write_open_filename(writer, path.c_str()), ARCHIVE_OK)
        << archive_error_string(writer);
    for (const auto& member : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_copy_pathname(entry, member.name.c_str());
        bool folder = !member.name.empty() && member.name.back() == '/';
        archive_entry_set_filetype(entry, folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry, folder ? 0755 : 0644);
        archive_entry_set_size(entry, folder ? 0 : static_cast<la_int64_t>(member.content.size()));
        archive_entry_set_mtime(entry, 1700000000, 0);
        ASSERT_EQ(archive_write_header(writer, entry), ARCHIVE_OK) << archive_error_string(writer);
        if (!folder && !member.content.empty()) {
            archive_write_data(writer, member.content.data(), member.content.size());
        }
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
}

/// The RAR samples kept beside the project, read in place.
inline std::filesystem::path RarFixture(const std::string& name) {
    return std::filesystem::path(VELLUMAR_RAR_FIXTURES) /
           ("libarchive-test_read_format_" + name + ".rar");
}

}  // namespace vellumar::testing
