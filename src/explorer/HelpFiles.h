#pragma once

#include <QString>

namespace vellumar {

/// The help pages and documents that travel with the executables, in the folder "help" beside
/// them (a build tree, a portable copy) or in the installed data folder.
struct HelpFiles {
    static constexpr const char* kContents = "index.html";
    static constexpr const char* kKeys = "KeyCmd.html";
    static constexpr const char* kLicense = "License.txt";

    /// The full path of `name`, or an empty text when no copy is found.
    static QString Find(const char* name);
    /// Where `name` is looked for first, for the message that it is missing.
    static QString Expected(const char* name);
};

}  // namespace vellumar
