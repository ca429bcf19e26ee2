/*
 * Holds an INI file as a vector of its lines and edits those lines in place, so comments, blank
 * lines and unknown text are written back as they were read. Each public read and write first
 * calls ReloadIfChanged, which re-reads the file when its existence, time or size differs from
 * what Load or the last successful Flush recorded. A write snapshots Serialise before changing
 * lines, then writes through Flush only when the bytes differ or an earlier write is still
 * pending. Lookups scan lines in order, and only the first section of a name and the first line of
 * a key are read.
 */
#include "platform/IniFile.h"

#include <charconv>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/CodePage.h"

namespace vellumar {
namespace {

constexpr std::size_t npos = std::string::npos;

// Only spaces and tabs count as blanks; an all-blank text gives an empty view.
std::string_view Trim(std::string_view text) {
    const char* blanks = " \t";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

/// Lower-cases the single-byte letters only: a trail byte of a double-byte character may look
/// like a letter and must keep its case, or two different characters would compare equal.
std::string FoldCase(std::string_view text) {
    const CodePage& page = CodePage::Running();
    std::string folded(text);
    for (std::size_t pos = 0; pos < folded.size();) {
        std::size_t length = page.CharLength(folded, pos);
        if (length == 1 && folded[pos] >= 'A' && folded[pos] <= 'Z') {
            folded[pos] = static_cast<char>(folded[pos] - 'A' + 'a');
        }
        pos += length;
    }
    return folded;
}

// Folding keeps lengths, so the size test skips the copies when the names cannot match.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && FoldCase(a) == FoldCase(b);
}

/// A line break inside a name or value would split it into lines of its own and so inject
/// entries; everything from the first break on is left out.
std::string_view SingleLine(std::string_view text) {
    // For example "a\nb=c" gives "a"; a text without breaks is returned whole.
    return text.substr(0, text.find_first_of("\r\n"));
}

bool IsHeader(std::string_view line) {
    std::string_view trimmed = Trim(line);
    return !trimmed.empty() && trimmed.front() == '[';
}

/// The name between "[" and the last "]" (a missing "]" runs to the end), so that a book path
/// holding "]" still names its own section.
std::string_view HeaderName(std::string_view line) {
    // For "[C:/x]y]" the name is "C:/x]y"; without "]" rfind gives npos and substr keeps the rest.
    std::string_view trimmed = Trim(line);
    trimmed.remove_prefix(1);
    std::size_t close = trimmed.rfind(']');
    return Trim(trimmed.substr(0, close));
}

/// Splits an entry line into key and value; false for comments, blank lines and lines
/// without "=", which are kept in the file but are no entries.
bool SplitEntry(std::string_view line, std::string_view& key, std::string_view& value) {
    std::string_view trimmed = Trim(line);
    // Only ";" starts a comment; a line such as "#x=1" is an entry with key "#x".
    if (trimmed.empty() || trimmed.front() == ';') {
        return false;
    }
    // The first "=" splits, so "a=b=c" has key "a" and value "b=c".
    std::size_t equals = trimmed.find('=');
    if (equals == npos) {
        return false;
    }
    key = Trim(trimmed.substr(0, equals));
    value = Trim(trimmed.substr(equals + 1));
    return true;
}

std::string CutValue(std::string_view value) {
    if (value.size() <= IniFile::kMaxValueLength) {
        return std::string(value);
    }
    // When byte 2047 does not start a character, the cut moves back one byte: a double-byte
    // character split there loses its lead byte too, leaving 2046.
    std::size_t length = IniFile::kMaxValueLength;
    if (!CodePage::Running().IsCharBoundary(value, length)) {
        --length;
    }
    return std::string(value.substr(0, length));
}

bool ParseDigits(std::string_view digits, int base, std::uint64_t limit, std::uint64_t& out) {
    if (digits.empty()) {
        return false;
    }
    // All digits must be consumed and the value stay within limit; an unsigned from_chars also
    // rejects a sign, so "12x", "-5" here and "" fail.
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out, base);
    return error == std::errc() && end == digits.data() + digits.size() && out <= limit;
}

}  // namespace

IniFile::IniFile(std::string path, SectionMatch sectionMatch)
    : path_(std::move(path)), sectionMatch_(sectionMatch) {
    // Loading at once gives the first read the file's current lines and stamps.
    RemoveStaleTemporaries(path_);
    Load();
}

bool IniFile::SameSection(std::string_view a, std::string_view b) const {
    return sectionMatch_ == SectionMatch::Exact ? a == b : SameName(a, b);
}

std::int32_t IniFile::ParseInteger(std::string_view text, std::int32_t fallback) {
    return TryParseInteger(text).value_or(fallback);
}

std::optional<std::int32_t> IniFile::TryParseInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    if (text.starts_with('$') || text.starts_with("0x") || text.starts_with("0X")) {
        // Hexadecimal covers the whole 32 bits, so "$FFFFFFFF" is -1 as a colour would store it.
        text.remove_prefix(text.front() == '$' ? 1 : 2);
        if (!ParseDigits(text, 16, 0xFFFFFFFFu, magnitude)) {
            return std::nullopt;
        }
        auto bits = static_cast<std::uint32_t>(magnitude);
        // A sign before the prefix negates in two's complement: "-$1" gives bits 0xFFFFFFFF, which
        // is -1.
        if (negative) {
            bits = ~bits + 1u;
        }
        return static_cast<std::int32_t>(bits);
    }
    // The negative limit is one larger so "-2147483648" fits while "2147483648" does not.
    std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    if (!ParseDigits(text, 10, limit, magnitude)) {
        return std::nullopt;
    }
    // Widened first, so negating 2147483648 cannot overflow before the narrowing to INT32_MIN.
    auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

void IniFile::Load() const {
    lines_.clear();
    std::error_code error;
    // Errors are ignored; for a missing file only loadedExisting_ matters, since ReloadIfChanged
    // returns before comparing time or size.
    loadedExisting_ = std::filesystem::exists(path_, error);
    loadedTime_ = std::filesystem::last_write_time(path_, error);
    loadedSize_ = std::filesystem::file_size(path_, error);
    std::optional<std::string> bytes = ReadWholeFile(path_);
    if (!bytes) {
        return;
    }
    std::string_view rest(*bytes);
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // Every CR at a line's end goes: the file is written with "\n" alone, and a CR kept
        // there would become part of the line break when it is read again ("[a\r\r\n").
        while (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines_.emplace_back(line);
        // A final line without "\n" is kept, and a trailing "\n" adds no empty line: "a\nb\n"
        // gives the two lines "a" and "b".
        rest.remove_prefix(end == npos ? rest.size() : end + 1);
    }
    unreadable_ = FindUnreadableLines();
}

// Stops at the first problem: a repeated section name, or a line before any header or without "="
// that is neither blank nor a comment.
bool IniFile::FindUnreadableLines() const {
    std::vector<std::string_view> sections;
    for (const std::string& line : lines_) {
        std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == ';') {
            continue;
        }
        if (IsHeader(line)) {
            std::string_view name = HeaderName(line);
            for (std::string_view seen : sections) {
                if (SameSection(seen, name)) {
                    return true;
                }
            }
            sections.push_back(name);
            continue;
        }
        std::string_view key;
        std::string_view value;
        if (sections.empty() || !SplitEntry(line, key, value)) {
            return true;
        }
    }
    return false;
}

void IniFile::ReloadIfChanged() const {
    // While changes wait to be written, a reload would replace them with the file's older lines.
    if (pending_) {
        return;
    }
    std::error_code error;
    bool exists = std::filesystem::exists(path_, error);
    // A file that appeared or vanished skips the stamp check and is loaded; an unchanged time and
    // size count as unchanged content.
    if (exists == loadedExisting_) {
        if (!exists) {
            return;
        }
        auto time = std::filesystem::last_write_time(path_, error);
        auto size = std::filesystem::file_size(path_, error);
        if (time == loadedTime_ && size == loadedSize_) {
            return;
        }
    }
    Load();
}

std::string IniFile::Serialise() const {
    std::string bytes;
    for (const std::string& line : lines_) {
        bytes += line;
        bytes += '\n';
    }
    return bytes;
}

bool IniFile::Flush() {
    // Set first, so a batched or failed write keeps blocking reloads until the lines reach the
    // file.
    pending_ = true;
    if (batchDepth_ > 0) {
        return true;
    }
    WriteOutcome outcome;
    // Until a backup succeeds, each flush tries it first; while it fails the file is not rewritten
    // and the failure is reported like a refused write.
    if (unreadable_ && !backedUp_) {
        // Lines the program cannot read may not survive a section being replaced or erased.
        outcome.error = KeepBackupCopy(path_);
        outcome.failure = outcome.error.empty() ? WriteFailure::None : WriteFailure::Failed;
        backedUp_ = outcome.Ok();
    }
    if (outcome.Ok()) {
        outcome = ReplaceFile(path_, Serialise());
    }
    lastError_ = outcome.error;
    lastFailure_ = outcome.failure;
    if (!outcome.Ok()) {
        if (onRefusedWrite_) {
            onRefusedWrite_(path_);
        }
        return false;
    }
    pending_ = false;
    std::error_code error;
    loadedExisting_ = true;
    // Recording the stamps of this object's own write keeps the next ReloadIfChanged from
    // re-reading it.
    loadedTime_ = std::filesystem::last_write_time(path_, error);
    loadedSize_ = std::filesystem::file_size(path_, error);
    return true;
}

bool IniFile::FlushIfChanged(const std::string& before) {
    // A pending earlier change forces the write even when this change altered nothing.
    if (pending_ || Serialise() != before) {
        return Flush();
    }
    return true;
}

std::size_t IniFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (IsHeader(lines_[i]) && SameSection(HeaderName(lines_[i]), section)) {
            return i;
        }
    }
    return npos;
}

// Comments and blank lines before the next header belong to the section, so erasing it removes
// them too.
std::size_t IniFile::SectionEnd(std::size_t header) const {
    std::size_t end = header + 1;
    while (end < lines_.size() && !IsHeader(lines_[end])) {
        ++end;
    }
    return end;
}

std::size_t IniFile::FindKey(std::size_t header, std::string_view key) const {
    std::size_t end = SectionEnd(header);
    // The first matching key wins; later repeats stay in the file but are never read.
    for (std::size_t i = header + 1; i < end; ++i) {
        std::string_view lineKey;
        std::string_view value;
        if (SplitEntry(lines_[i], lineKey, value) && SameName(lineKey, key)) {
            return i;
        }
    }
    return npos;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    // Only the first section of a name is searched; FindUnreadableLines counts later repeats as
    // unreadable.
    ReloadIfChanged();
    std::size_t header = FindSection(section);
    std::size_t line = header == npos ? npos : FindKey(header, key);
    if (line == npos) {
        return std::string(fallback);
    }
    std::string_view lineKey;
    std::string_view value;
    SplitEntry(lines_[line], lineKey, value);
    return CutValue(value);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t fallback) const {
    // The empty fallback never parses, so a missing key and a non-numeric value both give
    // fallback.
    return ParseInteger(ReadString(section, key, ""), fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::SectionExists(std::string_view section) const {
    ReloadIfChanged();
    return FindSection(section) != npos;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    ReloadIfChanged();
    std::size_t header = FindSection(section);
    return header != npos && FindKey(header, key) != npos;
}

std::vector<std::string> IniFile::SectionNames() const {
    ReloadIfChanged();
    std::vector<std::string> names;
    for (const std::string& line : lines_) {
        if (!IsHeader(line)) {
            continue;
        }
        std::string_view name = HeaderName(line);
        bool seen = false;
        for (const std::string& known : names) {
            // Names equal under SameSection appear once, in the spelling of their first section.
            seen = seen || SameSection(known, name);
        }
        if (!seen) {
            names.emplace_back(name);
        }
    }
    return names;
}

std::vector<std::string> IniFile::SectionKeys(std::string_view section) const {
    std::vector<std::string> keys;
    for (Entry& entry : SectionEntries(section)) {
        keys.push_back(std::move(entry.first));
    }
    return keys;
}

std::vector<IniFile::Entry> IniFile::SectionEntries(std::string_view section) const {
    std::vector<Entry> entries;
    for (Entry& entry : SectionList(section)) {
        // The first line of a key wins, as in ReadString; later repeats are dropped.
        bool seen = false;
        for (const Entry& known : entries) {
            seen = seen || SameName(known.first, entry.first);
        }
        if (!seen) {
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

std::vector<IniFile::Entry> IniFile::SectionList(std::string_view section) const {
    ReloadIfChanged();
    std::vector<Entry> entries;
    std::size_t header = FindSection(section);
    if (header == npos) {
        return entries;
    }
    std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        std::string_view key;
        std::string_view value;
        if (SplitEntry(lines_[i], key, value)) {
            entries.emplace_back(std::string(key), CutValue(value));
        }
    }
    return entries;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    ReloadIfChanged();
    // Taken after the reload, so the comparison is against the file as it now is.
    const std::string before = Serialise();
    section = SingleLine(section);
    key = SingleLine(key);
    std::string line = std::string(key) + "=" + std::string(SingleLine(value));
    std::size_t header = FindSection(section);
    if (header == npos) {
        // A missing section goes to the end of the file with its header and this one line.
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(std::move(line));
        return FlushIfChanged(before);
    }
    std::size_t existing = FindKey(header, key);
    if (existing != npos) {
        // Replaced where it stands, with the key as the caller spells it.
        lines_[existing] = std::move(line);
        return FlushIfChanged(before);
    }
    // After the section's last non-blank line, so a blank line before the next section stays.
    std::size_t insertAt = SectionEnd(header);
    // With lines "[a]", "x=1", "", "[b]", SectionEnd is 3 and insertAt backs up to 2, so "y=2"
    // lands after "x=1" and the blank line stays.
    while (insertAt > header + 1 && Trim(lines_[insertAt - 1]).empty()) {
        --insertAt;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
    return FlushIfChanged(before);
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

bool IniFile::EraseSection(std::string_view section) {
    ReloadIfChanged();
    bool erased = false;
    // FindSection runs again after each erase because the indices shift, so every section of the
    // name goes.
    for (std::size_t header = FindSection(section); header != npos; header = FindSection(section)) {
        std::size_t end = SectionEnd(header);
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(end));
        erased = true;
    }
    return erased ? Flush() : true;
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
    ReloadIfChanged();
    std::size_t header = FindSection(section);
    if (header == npos) {
        return true;
    }
    bool deleted = false;
    // Only keys inside the first section of the name are removed, every repeat of them.
    for (std::size_t line = FindKey(header, key); line != npos; line = FindKey(header, key)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(line));
        deleted = true;
    }
    return deleted ? Flush() : true;
}

bool IniFile::ReplaceSection(std::string_view section, const std::vector<Entry>& entries) {
    ReloadIfChanged();
    const std::string before = Serialise();
    section = SingleLine(section);
    // Every section of the name is removed before the single new one is appended.
    for (std::size_t header = FindSection(section); header != npos; header = FindSection(section)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
    }
    if (!entries.empty()) {
        lines_.push_back("[" + std::string(section) + "]");
        for (const Entry& entry : entries) {
            lines_.push_back(std::string(SingleLine(entry.first)) + "=" +
                             std::string(SingleLine(entry.second)));
        }
    }
    // Leaving a book whose marks did not change must not rewrite the file.
    return FlushIfChanged(before);
}

void IniFile::BeginBatch() {
    // The reload comes before the depth rises, so the batch starts from the file's current lines.
    ReloadIfChanged();
    ++batchDepth_;
}

bool IniFile::EndBatch() {
    // An unmatched EndBatch leaves the depth at zero; only the outermost end writes, and only if a
    // change is pending.
    if (batchDepth_ > 0) {
        --batchDepth_;
    }
    if (batchDepth_ > 0 || !pending_) {
        return true;
    }
    return Flush();
}

}  // namespace vellumar
