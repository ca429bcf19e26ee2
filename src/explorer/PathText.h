#pragma once

#include <QString>
#include <string>

namespace vellumar {

// Every path crosses between the engine's byte strings and the window's texts here and only
// here, so that a form keeping every byte of a file name can replace these two in one place.

/// The window text of a path the engine holds as bytes.
QString PathToText(const std::string& path);
/// The bytes of a path the window shows as text.
std::string TextToPath(const QString& text);

}  // namespace vellumar
