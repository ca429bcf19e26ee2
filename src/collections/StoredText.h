#pragma once

#include <string>
#include <string_view>

namespace vellumar {

/// A text field read from one of the collection files, as UTF-8: kept when it is valid UTF-8,
/// else taken to be in the running code page (files written by hand or by older tools).
std::string ReadStoredText(std::string_view bytes);

/// A path as the user sees it; the path itself keeps its bytes everywhere else.
std::string DisplayPath(std::string_view pathBytes);

/// `text` with every TAB, CR and LF turned into a space: the collection files are line based
/// and indent with TABs, so such a character would move or split the entry.
std::string OneLineText(std::string_view text);

/// `text` with every CR and LF turned into a space; TABs stay. For a line's last fields (paths,
/// positions, a node's data), which no TAB can move.
std::string WithoutLineBreaks(std::string_view text);

/// The file-name part of a path: what follows its last "/" or "|".
std::string_view FileNamePart(std::string_view path);

}  // namespace vellumar
