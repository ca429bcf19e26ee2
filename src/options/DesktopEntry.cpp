/*
 * Produces the text of desktop entry files. A value that goes into an Exec line passes through two
 * layers: QuoteExecArgument first applies the Exec quoting and then the string-value escaping. The
 * icon gets the string-value escaping only. Fixed keys are literal text, and each MIME list ends
 * in ";".
 */
#include "options/DesktopEntry.h"

namespace vellumar {
namespace {

/// The escapes of a desktop entry's string values, applied after the Exec quoting.
std::string EscapeStringValue(std::string_view value) {
    // One character at a time, for example a tab becomes the two characters backslash and t, and a
    // backslash becomes two backslashes.
    std::string escaped;
    for (char c : value) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '\t':
                escaped += "\\t";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string MimeTypeList(const std::vector<std::string>& mimeTypes) {
    std::string list;
    for (const std::string& type : mimeTypes) {
        // {"text/plain", "text/html"} gives "text/plain;text/html;"; an empty list gives an empty
        // value.
        list += type + ";";
    }
    return list;
}

}  // namespace

std::string QuoteExecArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        // Trace of a\b: the quoting gives "a\\b", and then the string escaping doubles both
        // backslashes, giving "a\\\\b". A value of 50% becomes "50%%", which the launcher reads
        // back as a literal percent sign.
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        } else if (c == '%') {
            quoted += '%';
        }
        quoted += c;
    }
    quoted += '"';
    return EscapeStringValue(quoted);
}

std::string ExecLine(std::string_view executable) {
    // The launcher replaces the %f field code with the path of a single clicked file.
    return QuoteExecArgument(executable) + " %f";
}

std::string LauncherEntry(const EntryTarget& target) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Vellumar\n"
           "GenericName=Book Reader\n"
           "Comment=Read plain-text books as a ring-bound notebook\n"
           "Exec=" +
           ExecLine(target.executable) + "\nIcon=" + EscapeStringValue(target.icon) +
           "\n"
           "Terminal=false\n"
           "Categories=Office;Viewer;\n";
}

// NoDisplay=true keeps the entry out of the applications menu, while MimeType still lists it for
// those types.
std::string OpenWithEntry(const EntryTarget& target, const std::vector<std::string>& mimeTypes) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           std::string(kReadWithCaption) + "\nExec=" + ExecLine(target.executable) +
           "\nIcon=" + EscapeStringValue(target.icon) +
           "\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "MimeType=" +
           MimeTypeList(mimeTypes) + "\n";
}

// The name in Actions must match the suffix of the [Desktop Action ...] group that follows, which
// carries the Exec line.
std::string ServiceMenuEntry(const EntryTarget& target, const std::vector<std::string>& mimeTypes) {
    // The form the KDE file manager reads; the freedesktop validator knows no "Service" type.
    return "[Desktop Entry]\n"
           "Type=Service\n"
           "Name=" +
           std::string(kReadWithCaption) + "\nMimeType=" + MimeTypeList(mimeTypes) +
           "\n"
           "Actions=ReadWithVellumar;\n"
           "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
           "\n"
           "[Desktop Action ReadWithVellumar]\n"
           "Name=" +
           std::string(kReadWithCaption) + "\nIcon=" + EscapeStringValue(target.icon) +
           "\nExec=" + ExecLine(target.executable) + "\n";
}

}  // namespace vellumar
