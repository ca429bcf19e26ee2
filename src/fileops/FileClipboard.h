#pragma once

#include <memory>
#include <string>
#include <vector>

class QMimeData;

namespace vellumar {

/// Whether files on the clipboard are to be copied or moved when pasted.
enum class ClipEffect { Copy, Cut };

/// A list of local files with the effect of a later paste.
struct ClipFileList {
    std::vector<std::string> paths;
    ClipEffect effect = ClipEffect::Copy;
};

/// The clipboard data of a file list in the formats the common desktops read and write:
/// "text/uri-list", "x-special/gnome-copied-files" (with "copy" or "cut" first),
/// "application/x-kde-cutselection" ("1" for a cut) and the paths as plain text.
std::unique_ptr<QMimeData> MakeFileClipData(const ClipFileList& files);

/// The local files of clipboard or drop data with their effect; remote and non-file URLs are
/// left out. The cut marker is taken from the GNOME form first, then from the older GNOME form
/// in plain text ("x-special/nautilus-clipboard", "cut" or "copy", then one URL a line), then
/// from the KDE one.
ClipFileList ReadFileClipData(const QMimeData& data);

/// Puts `files` on the system clipboard.
void PutFilesOnClipboard(const ClipFileList& files);
/// The files on the system clipboard (none when it holds no local files).
ClipFileList FilesOnClipboard();
/// Empties the system clipboard: what a pasted cut leaves behind.
void ClearClipboard();

}  // namespace vellumar
