#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "options/DesktopEntry.h"

namespace vellumar {

/// The user's folders the shell integration writes into.
struct ShellPlaces {
    /// The applications menu: launchers and "Open With" entries.
    std::string applications;
    /// The desktop folder.
    std::string desktop;
    /// The file manager's service menus (context-menu actions).
    std::string serviceMenus;
    /// The user's `mimeapps.list`, whose "[Added Associations]" make file managers offer the
    /// "Open With" entries for their types.
    std::string mimeApps;
};

/// What the places are derived from.
struct ShellEnvironment {
    std::string home;
    /// `XDG_DATA_HOME`; when empty or relative, `home` + "/.local/share" stands in.
    std::string xdgDataHome;
    /// `XDG_CONFIG_HOME`, whose user-dirs.dirs names the desktop folder; when empty or relative,
    /// `home` + "/.config" stands in.
    std::string xdgConfigHome;
};

/// The places under the user's XDG folders: `<data>/applications`, the desktop folder named in
/// user-dirs.dirs (else `home` + "/Desktop"), `<data>/kio/servicemenus` and
/// `<config>/mimeapps.list`.
ShellPlaces ShellPlacesFor(const ShellEnvironment& environment);
/// The environment of this process.
ShellEnvironment ShellEnvironmentOfProcess();

/// The four choices of the installation dialog.
struct InstallChoices {
    bool startMenu = true;
    bool desktop = true;
    bool folderMenu = true;
    bool fileMenu = true;
};

/// The MIME type the system gives files with `extension` (no dot); empty when it knows none.
using MimeTypeOf = std::function<std::string(std::string_view extension)>;
/// Refreshes what the desktop caches about the entries of an applications folder; empty text
/// on success, else what went wrong.
using RefreshDesktopCache = std::function<std::string(const std::string& applicationsFolder)>;

/// Puts the program into the desktop's menus and removes it again: the launcher in the
/// applications menu and on the desktop, and "Read with Vellumar" for folders and for text and
/// HTML files, each as an "Open With" entry (listed among the user's added associations, never
/// made the default) and as a service-menu action.
class ShellIntegration {
public:
    /// The sub-folder of the applications menu a launcher may have been put in; only removed.
    static constexpr std::string_view kProgramsSubFolder = "Tessaly软件";
    static constexpr std::string_view kLauncherName = "Vellumar.desktop";
    static constexpr std::string_view kFolderEntryName = "vellumar-read-folder.desktop";
    static constexpr std::string_view kFileEntryName = "vellumar-read-file.desktop";

    /// `refresh`, when given, runs after the applications folder changed.
    ShellIntegration(ShellPlaces places, EntryTarget target, MimeTypeOf mimeTypeOf,
                     RefreshDesktopCache refresh = {});

    /// Writes what `choices` ask for: the folder command, the file command (for the types of
    /// "htm" and "txt" the system knows) with their associations, then the desktop and menu
    /// launchers, and refreshes the desktop's cache. A step that fails is skipped and the others
    /// still run. Returns one line per failure.
    std::vector<std::string> Install(const InstallChoices& choices) const;
    /// Removes every entry Install writes and only our associations, and a launcher in the
    /// programs sub-folder together with that folder once it is empty. Missing files are no
    /// failure. Returns one line per failure.
    std::vector<std::string> Clear() const;

    /// Every file Install may write or Clear removes.
    std::vector<std::string> EntryPaths() const;
    const ShellPlaces& Places() const { return places_; }

private:
    std::string ProgramsFolder() const;
    /// Rewrites `mimeapps.list` through `change` when that changes its text; a file that exists
    /// but cannot be read is left alone.
    void ChangeMimeApps(const std::function<std::string(const std::string&)>& change,
                        std::vector<std::string>& failures) const;
    void Refresh(std::vector<std::string>& failures) const;

    ShellPlaces places_;
    EntryTarget target_;
    MimeTypeOf mimeTypeOf_;
    RefreshDesktopCache refresh_;
};

}  // namespace vellumar
