#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/FontRecord.h"

namespace vellumar {

/// What the options dialog needs of the windows. The explorer window implements it; tests use
/// a recording fake.
class IOptionsHost {
public:
    virtual ~IOptionsHost() = default;
    /// Gives the appearance in force to the reading window's book, then to the explorer's.
    virtual void ApplyAppearance() = 0;
    /// Asks about an unsaved edit of the book open for reading; false when the reader cancelled.
    virtual bool QuerySaveModified() = 0;
    /// Prepares the text again of the visible window's book: a text switch changed.
    virtual void PrepareTextAgain() = 0;
    /// The reading window reloads its recent-files list (the list was just erased).
    virtual void ReloadRecentFiles() = 0;
    /// The list mask and the open dialog's filter follow the file-type table again.
    virtual void FileTypesChanged() = 0;
    /// The private folder archive members are extracted into.
    virtual std::string ArchiveFolder() = 0;
    /// Forgets every extracted member, in memory too, so that nothing refers to removed copies.
    virtual void ForgetExtractedFiles() = 0;
};

/// The font and colour choosers, so that tests answer them without a window.
class IStyleDialogs {
public:
    virtual ~IStyleDialogs() = default;
    /// nullopt when the reader cancelled. The colour and character set stay those of `start`.
    virtual std::optional<FontRecord> ChooseFont(const FontRecord& start) = 0;
    /// A colour with red in the lowest byte; nullopt when the reader cancelled.
    virtual std::optional<std::int32_t> ChooseColor(std::int32_t start) = 0;
};

}  // namespace vellumar
