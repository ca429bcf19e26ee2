/*
 * Decides what a drop does and words the status texts around drags and transfers. ChooseDropEffect
 * walks a fixed rule table from top to bottom. For each rule it tests the key pattern with
 * KeysMatch and the condition with Holds against one DropSituation, and it takes the first effect
 * the source also allows. IsSingleProgram supplies one of those conditions by reading at most four
 * bytes of a lone regular file. The other functions only turn an effect and counts into text, or
 * judge whether pointer movement starts a drag.
 */
#include "fileops/DropEffect.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "fileops/FileNames.h"

namespace vellumar {
namespace {

// ShiftOnly and CtrlOnly each need the other key up, so Shift+Ctrl held together matches only
// ShiftCtrl or Any.
enum class Keys { ShiftCtrl, ShiftOnly, CtrlOnly, Any };
// Each condition reads exactly one flag of the situation; Always needs none.
enum class When { Always, SingleProgram, SameVolume };

struct DropRule {
    Keys keys;
    When when;
    DropEffect effect;
};

// Tried in order; the first rule whose keys and condition hold and whose effect the source
// allows decides.
constexpr DropRule kDropRules[] = {
    {Keys::ShiftCtrl, When::Always, DropEffect::Link},
    {Keys::ShiftOnly, When::Always, DropEffect::Move},
    {Keys::CtrlOnly, When::Always, DropEffect::Copy},
    {Keys::Any, When::SingleProgram, DropEffect::Link},
    {Keys::Any, When::SameVolume, DropEffect::Move},
    {Keys::Any, When::Always, DropEffect::Copy},
    {Keys::Any, When::Always, DropEffect::Move},
    {Keys::Any, When::Always, DropEffect::Link},
};

bool KeysMatch(Keys keys, const DropSituation& s) {
    switch (keys) {
        case Keys::ShiftCtrl:
            return s.shift && s.ctrl;
        case Keys::ShiftOnly:
            return s.shift && !s.ctrl;
        case Keys::CtrlOnly:
            return s.ctrl && !s.shift;
        case Keys::Any:
            return true;
    }
    // Reached only for a value outside the enumeration, and such a rule never matches.
    return false;
}

// Condition test of a rule, mapped one to one onto the situation's flags.
bool Holds(When when, const DropSituation& s) {
    switch (when) {
        case When::Always:
            return true;
        case When::SingleProgram:
            return s.singleProgram;
        case When::SameVolume:
            return s.sameVolume;
    }
    return false;
}

/// The first bytes of the regular file `path`, at most `count`; nothing for anything else. A
/// FIFO or device put in a file's place is never opened for long: it is refused before and
/// after opening, and the open does not wait.
std::string FirstBytes(const std::string& path, std::size_t count) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return {};
    }
    // O_NOCTTY keeps a terminal opened here from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return {};
    }
    std::string head(count, '\0');
    ssize_t got = -1;
    // Checked again on the open descriptor, so the bytes come from the object actually opened and
    // not from whatever the name points to by now.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // A single read, retried only when a signal interrupts it; a short read returns fewer than
        // `count` bytes.
        do {
            got = ::read(fd, head.data(), count);
        } while (got < 0 && errno == EINTR);
    }
    ::close(fd);
    // A failed or empty read gives empty text, which matches neither program signature.
    head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return head;
}

}  // namespace

// Example: Ctrl alone, only Move allowed, other volume, no program: CtrlOnly→Copy is not allowed,
// rules four to six fail, and the unconditional Move rule gives Move.
DropEffect ChooseDropEffect(const DropSituation& situation) {
    // A drop onto its own folder does nothing, whatever keys are held or effects allowed.
    if (situation.sameFolder) {
        return DropEffect::None;
    }
    for (const DropRule& rule : kDropRules) {
        if (KeysMatch(rule.keys, situation) && Holds(rule.when, situation) &&
            situation.allowed.contains(rule.effect)) {
            return rule.effect;
        }
    }
    // Reached only when `allowed` holds none of Copy, Move and Link, since the last three rules
    // have no condition.
    return DropEffect::None;
}

bool IsSingleProgram(const std::vector<std::string>& paths) {
    // None or several paths never count as a single program.
    if (paths.size() != 1) {
        return false;
    }
    // Four bytes cover the four-byte ELF signature and the two-byte script marker; anything that
    // is not a regular file yields empty text and fails both.
    const std::string head = FirstBytes(paths.front(), 4);
    // The literal is split so that the hex escape does not absorb the following "E" as a further
    // hex digit.
    return head == std::string_view(
                       "\x7F"
                       "ELF",
                       4) ||
           head.starts_with("#!");
}

// None has no text and gives an empty string.
QString DropDoneText(DropEffect effect, int count) {
    switch (effect) {
        case DropEffect::Move:
            return QStringLiteral("%1 file(s) were moved").arg(count);
        case DropEffect::Copy:
            return QStringLiteral("%1 file(s) were copied").arg(count);
        case DropEffect::Link:
            return QStringLiteral("%1 file(s) were linked").arg(count);
        case DropEffect::None:
            break;
    }
    return {};
}

QString TransferDoneText(DropEffect effect, int done, int total, bool cancelled) {
    if (!cancelled) {
        return DropDoneText(effect, done);
    }
    // Every effect other than Move and Link, None included, is worded as copied.
    const QString verb = effect == DropEffect::Move   ? QStringLiteral("Moved")
                         : effect == DropEffect::Link ? QStringLiteral("Linked")
                                                      : QStringLiteral("Copied");
    return QStringLiteral("%1 %2 of %3 file(s); cancelled.").arg(verb).arg(done).arg(total);
}

// Only Copy, Move and Link report success; None reads as a cancelled drop.
QString DragEndedText(DropEffect effect) {
    switch (effect) {
        case DropEffect::Copy:
            return QStringLiteral("Copied successfully");
        case DropEffect::Move:
            return QStringLiteral("Moved successfully");
        case DropEffect::Link:
            return QStringLiteral("Linked successfully");
        case DropEffect::None:
            break;
    }
    return QStringLiteral("Drop cancelled");
}

bool DragStarts(int dx, int dy, bool leftOnly, bool rightOnly, bool modifiers, bool hasSelection,
                bool insideArchive) {
    // `leftOnly != rightOnly` demands exactly one button. Distance is tested per axis, so dx = 10,
    // dy = 0 starts a drag, while dx = dy = 9 does not even though that point is about 12.7 pixels
    // away.
    return (leftOnly != rightOnly) && !modifiers && hasSelection && !insideArchive &&
           (std::abs(dx) > 9 || std::abs(dy) > 9);
}

}  // namespace vellumar
