#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellumar {

/// One association: the desktop entry `entryId` (a file name such as "reader.desktop") offered
/// for files of `mimeType`.
struct MimeAssociation {
    std::string mimeType;
    std::string entryId;
};

/// The text of a `mimeapps.list` with `associations` in its "[Added Associations]" section: an
/// entry is appended to its type's list (after the programs the user has there, so nothing
/// becomes the default) unless the list holds it already; the section is added at the end when
/// missing. Every other line stays as it was, byte for byte.
std::string AddMimeAssociations(std::string_view text,
                                const std::vector<MimeAssociation>& associations);

/// The text of a `mimeapps.list` with `entryIds` taken out of the lists of every
/// "[Added Associations]" section; a list left empty loses its line, and a section left without
/// any line loses its header. Every other line stays as it was, byte for byte.
std::string RemoveMimeAssociations(std::string_view text, const std::vector<std::string>& entryIds);

}  // namespace vellumar
