#pragma once

#include <QString>
#include <set>
#include <string>
#include <vector>

namespace vellumar {

/// What a drop or a paste does with the files.
enum class DropEffect { None, Copy, Move, Link };

/// Everything the effect of a drop depends on.
struct DropSituation {
    bool shift = false;
    bool ctrl = false;
    /// The effects the source offers.
    std::set<DropEffect> allowed{DropEffect::Copy, DropEffect::Move, DropEffect::Link};
    /// The list shows the folder the files come from.
    bool sameFolder = false;
    /// The list's folder and the files' folder are on one volume.
    bool sameVolume = false;
    /// Exactly one program (an ELF executable or a "#!" script) is dropped.
    bool singleProgram = false;
};

/// The effect a drop gets: none onto the folder the files came from; Shift+Ctrl links, Shift
/// moves, Ctrl copies; else one program is linked, files of the same volume are moved and
/// others copied; else whatever the source allows, in the order copy, move, link.
DropEffect ChooseDropEffect(const DropSituation& situation);

/// True when `paths` is exactly one program: a regular file that begins as an ELF executable
/// (7F 45 4C 46) or as a script ("#!"). The execute bit says nothing: every file on a FAT,
/// exFAT or NTFS stick has it.
bool IsSingleProgram(const std::vector<std::string>& paths);

/// The status text after a drop or paste into the list: "%d file(s) were moved" and so on.
QString DropDoneText(DropEffect effect, int count);
/// The status text after a transfer of `total` sources of which `done` were handled: as
/// DropDoneText, or "Copied 3 of 10 file(s); cancelled." when the user stopped it.
QString TransferDoneText(DropEffect effect, int done, int total, bool cancelled);
/// The status text after a drag out of the list ended with `effect`.
QString DragEndedText(DropEffect effect);

/// A drag starts from the list once the pointer, with exactly the left or exactly the right
/// button down and no modifier, has gone more than 9 pixels away from where the button went
/// down, while something is selected outside an archive.
bool DragStarts(int dx, int dy, bool leftOnly, bool rightOnly, bool modifiers, bool hasSelection,
                bool insideArchive);

}  // namespace vellumar
