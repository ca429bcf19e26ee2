#include "epub/EpubContainer.h"

#include <archive.h>
#include <archive_entry.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string_view>

#include "common/ConverterPlugin.h"
#include "platform/PercentCoding.h"

namespace vellumar::plugin {
namespace {

// A member that inflates to more than this is refused, so that a small crafted file cannot
// exhaust the memory of the program that lists it.
constexpr std::size_t kMaxEntryBytes = std::size_t{64} << 20;

// Container path -> index of the member in the container's order.
using Entries = std::map<std::string, std::size_t>;

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

bool HasExtension(std::string_view name, std::initializer_list<std::string_view> extensions) {
    const std::string lower = Lower(name);
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](std::string_view extension) { return lower.ends_with(extension); });
}

bool IsHtml(std::string_view name) {
    return HasExtension(name, {".xhtml", ".html", ".htm", ".xht"});
}

// Reads one member's bytes, or its first `prefix` bytes when that is above 0; false when the
// member is damaged or too large.
bool ReadData(archive* reader, std::string& bytes, std::size_t prefix) {
    char buffer[65536];
    for (;;) {
        if (prefix > 0 && bytes.size() >= prefix) {
            bytes.resize(prefix);
            return true;
        }
        const la_ssize_t got = archive_read_data(reader, buffer, sizeof buffer);
        if (got == 0) {
            return true;
        }
        if (got < 0 || bytes.size() + static_cast<std::size_t>(got) > kMaxEntryBytes) {
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

// The package and the container file list a book's parts; a real one is well under a megabyte.
// Anything larger is read as a book without a package rather than parsed into a tree of
// hundreds of megabytes.
constexpr std::size_t kMaxPackageBytes = std::size_t{8} << 20;
// The most text taken from one element or attribute of the package: a title, a path, an id.
constexpr std::size_t kMaxFieldBytes = 4096;

using XmlDoc = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// Entities are left as references (no XML_PARSE_NOENT), the DTD is neither loaded nor used, and
// the size is capped: what comes out of the tree is then bounded by what went in.
XmlDoc ParseXml(const std::string& bytes) {
    if (bytes.size() > kMaxPackageBytes) {
        return XmlDoc(nullptr, &xmlFreeDoc);
    }
    return XmlDoc(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                XML_PARSE_RECOVER | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                                    XML_PARSE_NONET),
                  &xmlFreeDoc);
}

std::string_view LocalName(const xmlNode* node) {
    return node->name != nullptr ? reinterpret_cast<const char*>(node->name) : "";
}

// Appends the text below `node` and its following siblings, up to kMaxFieldBytes. An entity
// reference adds nothing: expanding it is how a file of a few kilobytes that repeats one large
// entity becomes gigabytes of text (libxml2's own content getters expand them).
void AppendText(const xmlNode* node, std::string& text) {
    for (; node != nullptr && text.size() < kMaxFieldBytes; node = node->next) {
        if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) &&
            node->content != nullptr) {
            const std::string_view piece = reinterpret_cast<const char*>(node->content);
            text.append(piece.substr(0, kMaxFieldBytes - text.size()));
        } else if (node->type == XML_ELEMENT_NODE) {
            AppendText(node->children, text);
        }
    }
}

// An attribute as written on the element; defaults a DTD might declare play no part.
std::string Attribute(const xmlNode* node, const char* name) {
    for (const xmlAttr* attribute = node->properties; attribute != nullptr;
         attribute = attribute->next) {
        if (attribute->name != nullptr &&
            std::string_view(reinterpret_cast<const char*>(attribute->name)) == name) {
            std::string text;
            AppendText(attribute->children, text);
            return text;
        }
    }
    return {};
}

std::string Content(const xmlNode* node) {
    std::string text;
    AppendText(node->children, text);
    return text;
}

// Calls `visit` for every element below `node`, in document order.
template <typename Visit>
void ForEachElement(const xmlNode* node, Visit visit) {
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) {
            visit(node);
            ForEachElement(node->children, visit);
        }
    }
}

std::string PackagePath(const Entries& entries, EpubArchive& archive) {
    auto container = entries.find("META-INF/container.xml");
    if (container == entries.end()) {
        return {};
    }
    const std::optional<std::string> bytes = archive.Read(container->second);
    XmlDoc doc = bytes ? ParseXml(*bytes) : XmlDoc(nullptr, &xmlFreeDoc);
    std::string path;
    if (doc) {
        ForEachElement(xmlDocGetRootElement(doc.get()), [&](const xmlNode* node) {
            if (path.empty() && LocalName(node) == "rootfile") {
                path = Attribute(node, "full-path");
            }
        });
    }
    return path;
}

std::string Trimmed(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

// The documents the package's spine lists, as container paths, and the book's title.
std::vector<std::string> SpineOf(const std::string& package, const std::string& base,
                                 std::string& title) {
    XmlDoc doc = ParseXml(package);
    if (!doc) {
        return {};
    }
    std::map<std::string, std::string> manifest;  // id -> path of an HTML document
    std::vector<std::string> linear;
    std::vector<std::string> aside;
    std::vector<std::pair<std::string, bool>> itemrefs;
    ForEachElement(xmlDocGetRootElement(doc.get()), [&](const xmlNode* node) {
        const std::string_view name = LocalName(node);
        if (name == "title" && title.empty()) {
            title = Trimmed(Content(node));
        } else if (name == "item") {
            const std::string type = Attribute(node, "media-type");
            const std::string href = Attribute(node, "href");
            if (type == "application/xhtml+xml" || type == "text/html" ||
                (type.empty() && IsHtml(href))) {
                manifest[Attribute(node, "id")] = ResolveHref(base, href);
            }
        } else if (name == "itemref") {
            itemrefs.emplace_back(Attribute(node, "idref"), Attribute(node, "linear") != "no");
        }
    });
    for (const auto& [idref, isLinear] : itemrefs) {
        auto item = manifest.find(idref);
        if (item != manifest.end()) {
            (isLinear ? linear : aside).push_back(item->second);
        }
    }
    linear.insert(linear.end(), aside.begin(), aside.end());
    return linear;
}

}  // namespace

std::string ResolveHref(const std::string& base, const std::string& href) {
    const std::string decoded = PercentDecode(std::string_view(href).substr(0, href.find('#')));
    const std::string joined = decoded.starts_with('/') ? decoded.substr(1) : base + decoded;
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (begin <= joined.size()) {
        std::size_t slash = joined.find('/', begin);
        if (slash == std::string::npos) {
            slash = joined.size();
        }
        const std::string part = joined.substr(begin, slash - begin);
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        begin = slash + 1;
    }
    std::string resolved;
    for (const std::string& part : parts) {
        resolved += (resolved.empty() ? "" : "/") + part;
    }
    return resolved;
}

EpubArchive::EpubArchive(std::string bytes) : bytes_(std::move(bytes)) {
    if (!Open()) {
        return;
    }
    archive_entry* entry = nullptr;
    while (archive_read_next_header(reader_, &entry) == ARCHIVE_OK) {
        const char* name = archive_entry_pathname(entry);
        if (name != nullptr && archive_entry_filetype(entry) == AE_IFREG) {
            names_.emplace_back(name);
        }
        if (archive_read_data_skip(reader_) != ARCHIVE_OK) {
            break;
        }
    }
    archive_read_free(reader_);
    reader_ = nullptr;
}

EpubArchive::~EpubArchive() {
    if (reader_ != nullptr) {
        archive_read_free(reader_);
    }
}

bool EpubArchive::Open() {
    if (reader_ != nullptr) {
        archive_read_free(reader_);
    }
    at_ = -1;
    reader_ = archive_read_new();
    archive_read_support_format_zip(reader_);
    return archive_read_open_memory(reader_, bytes_.data(), bytes_.size()) == ARCHIVE_OK;
}

bool EpubArchive::Seek(std::size_t index) {
    if (reader_ == nullptr || at_ >= static_cast<std::ptrdiff_t>(index)) {
        if (!Open()) {
            return false;
        }
    }
    archive_entry* entry = nullptr;
    while (at_ < static_cast<std::ptrdiff_t>(index)) {
        if (at_ >= 0 && archive_read_data_skip(reader_) != ARCHIVE_OK) {
            return false;
        }
        do {
            if (archive_read_next_header(reader_, &entry) != ARCHIVE_OK) {
                return false;
            }
        } while (archive_entry_filetype(entry) != AE_IFREG ||
                 archive_entry_pathname(entry) == nullptr);
        ++at_;
    }
    return true;
}

std::optional<std::string> EpubArchive::Read(std::size_t index, std::size_t prefix) {
    if (index >= names_.size() || !Seek(index)) {
        return std::nullopt;
    }
    std::string bytes;
    if (!ReadData(reader_, bytes, prefix)) {
        archive_read_free(reader_);
        reader_ = nullptr;
        return std::nullopt;
    }
    return bytes;
}

EpubBook ReadEpub(std::string bytes) {
    EpubBook book;
    book.archive = std::make_unique<EpubArchive>(std::move(bytes));
    EpubArchive& archive = *book.archive;
    Entries entries;
    for (std::size_t i = 0; i < archive.Names().size(); ++i) {
        entries.emplace(archive.Names()[i], i);
    }
    const std::string package = PackagePath(entries, archive);
    if (auto found = entries.find(package); !package.empty() && found != entries.end()) {
        const std::size_t slash = package.rfind('/');
        const std::string base = slash == std::string::npos ? "" : package.substr(0, slash + 1);
        if (const std::optional<std::string> opf = archive.Read(found->second)) {
            for (const std::string& path : SpineOf(*opf, base, book.title)) {
                if (auto document = entries.find(path); document != entries.end()) {
                    book.documents.push_back(document->second);
                }
            }
        }
    }
    if (book.documents.empty()) {
        for (std::size_t i = 0; i < archive.Names().size(); ++i) {
            if (IsHtml(archive.Names()[i])) {
                book.documents.push_back(i);
            }
        }
    }
    if (book.documents.empty()) {
        throw ConversionFailed{};
    }
    return book;
}

}  // namespace vellumar::plugin
