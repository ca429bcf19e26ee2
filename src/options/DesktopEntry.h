#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellumar {

/// `argument` as one quoted argument of an Exec line: enclosed in double quotes with '"', '`',
/// '$' and '\' escaped by a backslash and '%' doubled, then escaped once more as a string value
/// ('\' doubled, line breaks and tabs as \n, \r, \t), so that every launcher hands the program
/// exactly `argument` whatever blanks or reserved characters it holds.
std::string QuoteExecArgument(std::string_view argument);

/// The Exec line value that starts `executable` with the clicked item (%f) as its argument.
std::string ExecLine(std::string_view executable);

/// What a desktop entry written by the shell integration shows and starts.
struct EntryTarget {
    /// The program's real executable, absolute.
    std::string executable;
    /// An icon name of the icon theme, or an absolute path to an image.
    std::string icon;
};

/// The program's launcher: the applications menu entry and the desktop shortcut.
std::string LauncherEntry(const EntryTarget& target);
/// The "Read with Vellumar" entry the file managers offer under "Open With" for `mimeTypes`;
/// kept out of the applications menu.
std::string OpenWithEntry(const EntryTarget& target, const std::vector<std::string>& mimeTypes);
/// The "Read with Vellumar" action of the file managers' context menus (service menus) for
/// `mimeTypes`.
std::string ServiceMenuEntry(const EntryTarget& target, const std::vector<std::string>& mimeTypes);

/// The menu text of the context command.
inline constexpr std::string_view kReadWithCaption = "Read with Vellumar";

}  // namespace vellumar
