#pragma once

// Writes small ZIP archives for the archive tests with libarchive, member names as raw bytes.

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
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

/// Makes the sizes a ZIP file's headers give for its members `declared`, whatever the members
/// hold: an archive that lies about how much it unpacks to.
inline void UnderstateZipSizes(const std::filesystem::path& path, std::uint32_t declared) {
    FILE* file = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    std::string bytes;
    char block[4096];
    for (std::size_t got = 0; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
        bytes.append(block, got);
    }
    auto patch = [&](std::size_t at) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + static_cast<std::size_t>(i)] =
                static_cast<char>((declared >> (8 * i)) & 0xFF);
        }
    };
    // Local header (size at 22), central directory entry (at 24), data descriptor (at 12).
    const std::pair<const char*, std::size_t> fields[] = {
        {"PK\x03\x04", 22}, {"PK\x01\x02", 24}, {"PK\x07\x08", 12}};
    for (const auto& [signature, offset] : fields) {
        for (std::size_t at = bytes.find(signature, 0, 4); at != std::string::npos;
             at = bytes.find(signature, at + 4, 4)) {
            patch(at + offset);
        }
    }
    std::rewind(file);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

/// A member of a stored RAR archive: `name` is written as its raw bytes ("/" between folders),
/// without the Unicode flag, as archivers on Chinese systems store names in their code page.
struct RarMember {
    std::string name;
    std::string content;
    bool folder = false;
    std::int64_t declared = -1;  ///< the unpacked size the header gives; -1: the true one
};

/// Writes a RAR archive (version 4 layout, data stored, no compression) of `members` in order,
/// so tests can build the archives they need: several members, folders, odd names.
inline void WriteStoredRar(const std::filesystem::path& path,
                           const std::vector<RarMember>& members) {
    auto crc32 = [](const std::string& bytes) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char byte : bytes) {
            crc ^= byte;
            for (int bit = 0; bit < 8; ++bit) {
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            }
        }
        return ~crc;
    };
    auto little = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
        return out;
    };
    // A block: CRC16 (low half of the CRC32 of the rest), type, flags, size, fields.
    auto block = [&](int type, std::uint32_t flags, const std::string& fields) {
        const std::string rest = little(static_cast<std::uint32_t>(type), 1) + little(flags, 2) +
                                 little(static_cast<std::uint32_t>(7 + fields.size()), 2) + fields;
        return little(crc32(rest) & 0xFFFF, 2) + rest;
    };
    constexpr std::uint32_t kLongBlock = 0x8000;
    constexpr std::uint32_t kDirectory = 0xE0;
    const std::uint32_t dosTime = (43u << 25) | (11u << 21) | (14u << 16) | (12u << 11);
    std::string rar = "Rar!\x1A\x07";
    rar += '\0';
    rar += block(0x73, 0, std::string(6, '\0'));
    for (const RarMember& member : members) {
        std::string stored = member.name;
        std::replace(stored.begin(), stored.end(), '/', '\\');  // RAR separates with "\"
        const auto size = static_cast<std::uint32_t>(member.content.size());
        const auto unpacked =
            member.declared < 0 ? size : static_cast<std::uint32_t>(member.declared);
        rar += block(0x74, kLongBlock | (member.folder ? kDirectory : 0),
                     little(size, 4) + little(unpacked, 4) + little(2, 1) +
                         little(crc32(member.content), 4) + little(dosTime, 4) + little(29, 1) +
                         little(0x30, 1) + little(static_cast<std::uint32_t>(stored.size()), 2) +
                         little(member.folder ? 0x10 : 0x20, 4) + stored);
        rar += member.content;
    }
    rar += block(0x7B, 0x4000, "");
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(rar.data(), 1, rar.size(), file);
    std::fclose(file);
}

inline void WriteStoredRar(const std::filesystem::path& path, const std::string& name,
                           const std::string& content) {
    WriteStoredRar(path, std::vector<RarMember>{{name, content, false}});
}

/// Several members and folders, as the listing and extraction tests need them.
inline std::vector<RarMember> SeveralRarMembers() {
    return {{"test.txt", "test text document\r\n", false},
            {"notes.txt", "", false},
            {"testdir/test.txt", "test text document\r\n", false},
            {"testdir", "", true},
            {"testemptydir", "", true}};
}

/// The RAR samples kept beside the project, read in place.
inline std::filesystem::path RarFixture(const std::string& name) {
    return std::filesystem::path(VELLUMAR_RAR_FIXTURES) /
           ("libarchive-test_read_format_" + name + ".rar");
}

}  // namespace vellumar::testing
