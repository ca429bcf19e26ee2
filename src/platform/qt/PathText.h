#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vellumar {

// File names are bytes. Linux keeps whatever bytes a program wrote, and old books are often
// named in GBK or Big5, which is not UTF-8. The file list carries paths in QStrings; these two
// functions turn a path into a QString and back without losing a byte, so such a book can be
// listed, opened, renamed and remembered. Valid UTF-8 maps to its characters; every other byte
// b becomes the private-use character U+F700 + b (as do the bytes of a valid character that
// itself lies in U+F780..U+F7FF, so that the way back is never ambiguous). Never show such a
// QString: captions come from DisplayName.

/// The path's bytes as a QString that PathBytes turns back into exactly these bytes.
QString PathText(std::string_view bytes);
/// The bytes of a path made by PathText (or typed by the user, then its UTF-8).
std::string PathBytes(const QString& text);
/// A file name for people: UTF-8 when the bytes are valid UTF-8, else read in the running code
/// page.
QString DisplayName(std::string_view bytes);

}  // namespace vellumar
