/*
 * Works out where the user's applications menu, desktop folder, file-manager service menus and
 * mimeapps.list live, from HOME and the XDG variables, then writes the program's desktop entries
 * there or removes them. Install writes each chosen entry through WriteEntry and gathers
 * associations only for "Open With" entries that were written. It merges those into mimeapps.list
 * through ChangeMimeApps and ends with the refresh callback. Clear unlinks every path EntryPaths
 * lists, strips only this program's associations and refreshes as well. Each step adds a "path:
 * reason" line to one shared failures vector instead of stopping, so the later steps still run.
 */
#include "options/ShellIntegration.h"

#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include "options/MimeAppsList.h"
#include "platform/AtomicFile.h"

namespace vellumar {
namespace {

// An unset variable reads as empty, which AbsoluteOr then treats like a relative value.
std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Only an absolute value is kept: "" or "rel/dir" both yield `fallback`.
std::string AbsoluteOr(const std::string& path, const std::string& fallback) {
    return !path.empty() && path.front() == '/' ? path : fallback;
}

/// The desktop folder user-dirs.dirs names: "$HOME/..." or an absolute path in double quotes.
std::string DesktopFromUserDirs(const std::string& userDirsFile, const std::string& home) {
    // When the file is missing, the stream fails and the loop never runs, so "" comes back and the
    // caller falls back to home + "/Desktop".
    std::ifstream in(userDirsFile);
    std::string line;
    std::string desktop;
    const std::string key = "XDG_DESKTOP_DIR=";
    // Every line is scanned and the last acceptable XDG_DESKTOP_DIR line wins.
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0) {
            continue;
        }
        std::string value = line.substr(key.size());
        // Unquoted values, or a lone quote, are skipped.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
            continue;
        }
        value = value.substr(1, value.size() - 2);
        // "$HOME/Bureau" gives substr(5) = "/Bureau", so the result is home + "/Bureau", and
        // "$HOME" alone gives home. "$HOMEX" matches neither test and is not absolute, so it is
        // ignored.
        if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) {
            desktop = home + value.substr(5);
        } else if (!value.empty() && value.front() == '/') {
            desktop = value;
        }
    }
    return desktop;
}

std::string Failure(const std::string& path, const std::string& reason) {
    return path + ": " + reason;
}

/// Writes a whole entry file and sets its permissions; launchers on the desktop and service
/// menus must be executable before the desktops trust them. False when it is not in place.
bool WriteEntry(const std::string& path, const std::string& text, bool executable,
                std::vector<std::string>& failures) {
    std::error_code error;
    // The parent folder must exist first, since the atomic write creates its temporary file beside
    // the target.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error) {
        failures.push_back(Failure(path, error.message()));
        return false;
    }
    std::string written = WriteFileAtomically(path, text);
    if (!written.empty()) {
        failures.push_back(Failure(path, written));
        return false;
    }
    // A chmod failure is reported but still returns true: the text is in place, so Install still
    // adds the entry's associations.
    if (::chmod(path.c_str(), executable ? 0755 : 0644) != 0) {
        failures.push_back(Failure(path, std::strerror(errno)));
    }
    return true;
}

/// Removes the entry itself, never what a link in its place points to.
void RemoveEntry(const std::string& path, std::vector<std::string>& failures) {
    // unlink removes a symbolic link itself, not its target. ENOENT is not counted, so clearing an
    // already clean system reports nothing.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        failures.push_back(Failure(path, std::strerror(errno)));
    }
}

/// Desktop entries are UTF-8 text: a path that is not cannot be named in one.
bool IsUtf8(const std::string& text) {
    // Converting UTF-8 to UTF-8 makes iconv stop at an invalid or cut sequence. If the converter
    // cannot be opened at all, the text is taken as valid.
    iconv_t check = ::iconv_open("UTF-8", "UTF-8");
    if (check == reinterpret_cast<iconv_t>(-1)) {
        return true;
    }
    std::string in = text;
    // An identity conversion does not grow the text, so the input size plus a little slack is
    // enough room.
    std::string out(text.size() + 4, '\0');
    char* inPointer = in.data();
    char* outPointer = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const bool valid =
        ::iconv(check, &inPointer, &inLeft, &outPointer, &outLeft) != static_cast<std::size_t>(-1);
    ::iconv_close(check);
    // inLeft == 0 also requires that every input byte was consumed, not just that no error was
    // returned.
    return valid && inLeft == 0;
}

}  // namespace

ShellPlaces ShellPlacesFor(const ShellEnvironment& environment) {
    const std::string& home = environment.home;
    std::string data = AbsoluteOr(environment.xdgDataHome, home + "/.local/share");
    std::string config = AbsoluteOr(environment.xdgConfigHome, home + "/.config");
    // The desktop folder is looked up under the config folder already chosen, so XDG_CONFIG_HOME
    // moves that lookup too.
    std::string desktop = DesktopFromUserDirs(config + "/user-dirs.dirs", home);
    if (desktop.empty()) {
        desktop = home + "/Desktop";
    }
    // The order follows ShellPlaces: applications, desktop, serviceMenus, mimeApps.
    return {data + "/applications", desktop, data + "/kio/servicemenus", config + "/mimeapps.list"};
}

ShellEnvironment ShellEnvironmentOfProcess() {
    return {EnvironmentValue("HOME"), EnvironmentValue("XDG_DATA_HOME"),
            EnvironmentValue("XDG_CONFIG_HOME")};
}

ShellIntegration::ShellIntegration(ShellPlaces places, EntryTarget target, MimeTypeOf mimeTypeOf,
                                   RefreshDesktopCache refresh)
    : places_(std::move(places)),
      target_(std::move(target)),
      mimeTypeOf_(std::move(mimeTypeOf)),
      refresh_(std::move(refresh)) {}

std::string ShellIntegration::ProgramsFolder() const {
    return places_.applications + "/" + std::string(kProgramsSubFolder);
}

std::vector<std::string> ShellIntegration::Install(const InstallChoices& choices) const {
    std::vector<std::string> failures;
    // Checked before any write, so a path that is not UTF-8 leaves nothing half installed.
    if (!IsUtf8(target_.executable)) {
        failures.push_back(Failure(target_.executable,
                                   "the program's path is not UTF-8, which desktop entries "
                                   "cannot name; nothing was written"));
        return failures;
    }
    const std::string folderEntry(kFolderEntryName);
    const std::string fileEntry(kFileEntryName);
    // The associations name only entries that are in place.
    std::vector<MimeAssociation> associations;
    if (choices.folderMenu) {
        const std::vector<std::string> folders = {"inode/directory"};
        // Only the applications-menu entry decides the association; the service-menu write below
        // may fail without affecting it.
        if (WriteEntry(places_.applications + "/" + folderEntry, OpenWithEntry(target_, folders),
                       false, failures)) {
            associations.push_back({folders.front(), folderEntry});
        }
        WriteEntry(places_.serviceMenus + "/" + folderEntry, ServiceMenuEntry(target_, folders),
                   true, failures);
    }
    if (choices.fileMenu) {
        // A type the system does not know is left out; the other still gets the command.
        std::vector<std::string> types;
        for (std::string_view extension : {"htm", "txt"}) {
            // With no mimeTypeOf callback, both types come back empty, so no file entry is written
            // at all.
            std::string type = mimeTypeOf_ ? mimeTypeOf_(extension) : std::string();
            if (!type.empty()) {
                types.push_back(std::move(type));
            }
        }
        if (!types.empty()) {
            if (WriteEntry(places_.applications + "/" + fileEntry, OpenWithEntry(target_, types),
                           false, failures)) {
                for (const std::string& type : types) {
                    associations.push_back({type, fileEntry});
                }
            }
            WriteEntry(places_.serviceMenus + "/" + fileEntry, ServiceMenuEntry(target_, types),
                       true, failures);
        }
    }
    // One rewrite of mimeapps.list covers the folder and file associations together.
    if (!associations.empty()) {
        ChangeMimeApps(
            [&associations](const std::string& text) {
                return AddMimeAssociations(text, associations);
            },
            failures);
    }
    const std::string launcher(kLauncherName);
    if (choices.desktop) {
        WriteEntry(places_.desktop + "/" + launcher, LauncherEntry(target_), true, failures);
    }
    if (choices.startMenu) {
        // The menu launcher is written with 0644, while the desktop launcher above gets 0755.
        WriteEntry(places_.applications + "/" + launcher, LauncherEntry(target_), false, failures);
    }
    // Runs even when every write failed; Refresh itself checks that the applications folder
    // exists.
    Refresh(failures);
    return failures;
}

std::vector<std::string> ShellIntegration::Clear() const {
    std::vector<std::string> failures;
    for (const std::string& path : EntryPaths()) {
        RemoveEntry(path, failures);
    }
    // Only an empty folder goes; whatever else the user keeps there stays.
    ::rmdir(ProgramsFolder().c_str());
    const std::vector<std::string> ours = {std::string(kFolderEntryName),
                                           std::string(kFileEntryName)};
    // Associations are matched by this program's entry names, so those of other programs stay.
    ChangeMimeApps([&ours](const std::string& text) { return RemoveMimeAssociations(text, ours); },
                   failures);
    Refresh(failures);
    return failures;
}

void ShellIntegration::ChangeMimeApps(const std::function<std::string(const std::string&)>& change,
                                      std::vector<std::string>& failures) const {
    const std::string& path = places_.mimeApps;
    struct stat info {};
    // A missing file starts from empty text, while an existing file that cannot be read yields
    // nullopt.
    const bool exists = ::stat(path.c_str(), &info) == 0;
    std::optional<std::string> text = exists ? ReadWholeFile(path) : std::string();
    if (!text) {
        // Writing without its lines would lose the user's own associations.
        failures.push_back(Failure(path, "cannot be read; it was left as it is"));
        return;
    }
    const std::string changed = change(*text);
    // Nothing is written when the text is unchanged, so clearing a file without our lines leaves
    // it untouched.
    if (changed == *text) {
        return;
    }
    // Our section was all the file held: it goes as it came.
    if (exists && changed.empty()) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            failures.push_back(Failure(path, std::strerror(errno)));
        }
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error) {
        failures.push_back(Failure(path, error.message()));
        return;
    }
    if (std::string written = WriteFileAtomically(path, changed); !written.empty()) {
        failures.push_back(Failure(path, written));
    }
}

void ShellIntegration::Refresh(std::vector<std::string>& failures) const {
    struct stat info {};
    // Skipped when there is no callback, or when the applications folder is missing or not a
    // directory, as after a Clear where it never existed.
    if (!refresh_ || ::stat(places_.applications.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return;
    }
    // The callback's text is added as it is, without a path prefix.
    if (std::string failure = refresh_(places_.applications); !failure.empty()) {
        failures.push_back(failure);
    }
}

std::vector<std::string> ShellIntegration::EntryPaths() const {
    const std::string launcher(kLauncherName);
    const std::string folderEntry(kFolderEntryName);
    const std::string fileEntry(kFileEntryName);
    // The last path, the launcher inside ProgramsFolder, is one that Install never writes; Clear
    // removes it all the same.
    return {
        places_.applications + "/" + folderEntry, places_.serviceMenus + "/" + folderEntry,
        places_.applications + "/" + fileEntry,   places_.serviceMenus + "/" + fileEntry,
        places_.desktop + "/" + launcher,         places_.applications + "/" + launcher,
        ProgramsFolder() + "/" + launcher,
    };
}

}  // namespace vellumar
