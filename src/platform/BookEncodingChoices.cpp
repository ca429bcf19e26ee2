/*
 * Keeps the encodings chosen by hand for each book in a line file, read at construction and
 * rewritten on every change. Parse turns the text into entries and flags the file when it drops
 * any line. Remember records a choice in `own_` and calls Save. Save rereads the file, puts this
 * object's choices first and the file's other books after, caps the list, backs the file up once
 * if it had bad lines, and writes it atomically.
 */
#include "platform/BookEncodingChoices.h"

#include <algorithm>

#include "platform/AtomicFile.h"

namespace vellumar {
namespace {

using Choices = std::vector<std::pair<std::string, BookEncoding>>;

struct ParsedChoices {
    Choices entries;
    bool unreadable = false;
};

/// Only readable lines count towards the cap, so a damaged line never pushes a book out.
ParsedChoices Parse(const std::string& text) {
    ParsedChoices parsed;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // The last line may lack a newline; `pos` then passes the end and the loop stops.
        std::size_t end = text.find('\n', pos);
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // Accepts CRLF line ends.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        const std::size_t tab = line.find('\t');
        std::optional<BookEncoding> encoding =
            tab == std::string::npos ? std::nullopt : BookEncodingFromName(line.substr(0, tab));
        std::string path = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        const bool seen = std::any_of(parsed.entries.begin(), parsed.entries.end(),
                                      [&](const auto& entry) { return entry.first == path; });
        // A line with no tab, an unknown name, an empty path, a path already listed or one past
        // the cap is dropped, and the flag is set so Save backs the file up before rewriting it.
        if (!encoding || path.empty() || seen ||
            parsed.entries.size() == BookEncodingChoices::kMaxEntries) {
            parsed.unreadable = true;
            continue;
        }
        parsed.entries.emplace_back(std::move(path), *encoding);
    }
    return parsed;
}

ParsedChoices ReadChoices(const std::string& file) {
    std::optional<std::string> text = ReadWholeFile(file);
    // A missing file yields no entries and is not flagged as unreadable.
    return text ? Parse(*text) : ParsedChoices{};
}

}  // namespace

BookEncodingChoices::BookEncodingChoices(std::string file) : file_(std::move(file)) {
    RemoveStaleTemporaries(file_);
    ParsedChoices parsed = ReadChoices(file_);
    entries_ = std::move(parsed.entries);
    unreadable_ = parsed.unreadable;
}

std::optional<BookEncoding> BookEncodingChoices::Find(const std::string& path) const {
    for (const auto& [book, encoding] : entries_) {
        if (book == path) {
            return encoding;
        }
    }
    return std::nullopt;
}

std::string BookEncodingChoices::Remember(const std::string& path,
                                          std::optional<BookEncoding> choice) {
    // A name with a line break cannot be stored in a line; such a book keeps its guess.
    if (path.empty() || path.find_first_of("\r\n") != std::string::npos) {
        return "a book path with a line break cannot be remembered";
    }
    // The book's earlier choice is removed before the new one goes in front, which keeps `own_`
    // newest first with one entry per path. An Auto choice is kept too, so Save drops the file's
    // line for that book.
    std::erase_if(own_, [&](const OwnChoice& own) { return own.path == path; });
    own_.insert(own_.begin(), {path, choice});
    return Save();
}

std::string BookEncodingChoices::Save() {
    ParsedChoices stored = ReadChoices(file_);
    // The flag never clears, so if a backup fails, a later Save tries it again.
    unreadable_ = unreadable_ || stored.unreadable;
    Choices merged;
    for (const OwnChoice& own : own_) {
        if (own.choice) {
            merged.emplace_back(own.path, *own.choice);
        }
    }
    for (auto& entry : stored.entries) {
        const bool mine = std::any_of(own_.begin(), own_.end(), [&](const OwnChoice& own) {
            return own.path == entry.first;
        });
        if (!mine) {
            merged.push_back(std::move(entry));
        }
    }
    // Entries are newest first, so the cap drops the oldest from the tail.
    if (merged.size() > kMaxEntries) {
        merged.resize(kMaxEntries);
    }
    // The choices of this run and of other instances are known from here on, written or not.
    entries_ = std::move(merged);
    if (unreadable_ && !backedUp_) {
        // A failed backup returns before writing, so the file is left untouched while `entries_`
        // already holds the merge.
        if (std::string error = KeepBackupCopy(file_); !error.empty()) {
            return error;
        }
        backedUp_ = true;
    }
    std::string text;
    for (const auto& [path, encoding] : entries_) {
        // The printed name is what Parse reads back through BookEncodingFromName.
        text += BookEncodingName(encoding);
        text += '\t';
        text += path;
        text += '\n';
    }
    return WriteFileAtomically(file_, text);
}

std::vector<EncodingMenuItem> EncodingMenu(std::optional<BookEncoding> remembered) {
    std::vector<EncodingMenuItem> items;
    items.push_back({"Auto", std::nullopt, !remembered});
    for (BookEncoding encoding : AllBookEncodings()) {
        // An empty optional compares unequal to every encoding, so only Auto is checked when
        // nothing is remembered.
        items.push_back({BookEncodingName(encoding), encoding, remembered == encoding});
    }
    return items;
}

}  // namespace vellumar
