/*
 * Checks the pure text transforms that add this program's entries to a mimeapps.list and take them
 * away again. AddMimeAssociations appends each type's desktop id to an [Added Associations]
 * section, creating the section when it is missing. RemoveMimeAssociations deletes only the listed
 * ids. Every case runs add, add again and remove, so adding must be idempotent and removing must
 * give back the user's lines in the normalised form the cases show.
 */
#include "options/MimeAppsList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellumar {
namespace {

// Each type is paired with the desktop id to offer for it, and kOurIds lists the same ids for
// removal.
const std::vector<MimeAssociation> kOurs = {
    {"inode/directory", "reader-folder.desktop"},
    {"text/plain", "reader-file.desktop"},
};
const std::vector<std::string> kOurIds = {"reader-folder.desktop", "reader-file.desktop"};

TEST(MimeAppsListTest, AddsAfterTheUsersProgramsAndTakesOnlyOursAway) {
    struct Case {
        const char* what;
        std::string before;
        std::string added;
        std::string cleared;  ///< what taking ours away again leaves
    };
    // New lines go after the section's last entry and before any blank line, using the file's own
    // line ending. An existing key is matched regardless of case and surrounding blanks, then
    // rewritten as key=list; with a closing semicolon.
    const Case cases[] = {
        {"no file yet", "",
         "[Added Associations]\ninode/directory=reader-folder.desktop;\n"
         "text/plain=reader-file.desktop;\n",
         ""},
        {"no section, no last line break", "[Default Applications]\ntext/plain=gedit.desktop;",
         "[Default Applications]\ntext/plain=gedit.desktop;\n[Added Associations]\n"
         "inode/directory=reader-folder.desktop;\ntext/plain=reader-file.desktop;\n",
         "[Default Applications]\ntext/plain=gedit.desktop;\n"},
        {"a list without its last semicolon, a key in capitals, blanks around '='",
         "[Added Associations]\nText/Plain = gedit.desktop\n",
         "[Added Associations]\nText/Plain=gedit.desktop;reader-file.desktop;\n"
         "inode/directory=reader-folder.desktop;\n",
         "[Added Associations]\nText/Plain=gedit.desktop;\n"},
        {"already there", "[Added Associations]\ntext/plain=reader-file.desktop;a.desktop;\n",
         "[Added Associations]\ntext/plain=reader-file.desktop;a.desktop;\n"
         "inode/directory=reader-folder.desktop;\n",
         "[Added Associations]\ntext/plain=a.desktop;\n"},
        {"Windows line ends", "[Added Associations]\r\nimage/png=gimp.desktop;\r\n",
         "[Added Associations]\r\nimage/png=gimp.desktop;\r\n"
         "inode/directory=reader-folder.desktop;\r\ntext/plain=reader-file.desktop;\r\n",
         "[Added Associations]\r\nimage/png=gimp.desktop;\r\n"},
        {"comments and a blank line before the next section stay where they are",
         "[Added Associations]\n# mine\nimage/png=gimp.desktop;\n\n[Removed Associations]\n"
         "text/plain=reader-file.desktop;\n",
         "[Added Associations]\n# mine\nimage/png=gimp.desktop;\n"
         "inode/directory=reader-folder.desktop;\ntext/plain=reader-file.desktop;\n\n"
         "[Removed Associations]\ntext/plain=reader-file.desktop;\n",
         "[Added Associations]\n# mine\nimage/png=gimp.desktop;\n\n[Removed Associations]\n"
         "text/plain=reader-file.desktop;\n"},
    };
    for (const Case& c : cases) {
        const std::string added = AddMimeAssociations(c.before, kOurs);
        EXPECT_EQ(added, c.added) << c.what;
        // Adding again must change nothing, so an id already in a key's list is never appended
        // twice.
        EXPECT_EQ(AddMimeAssociations(added, kOurs), added) << c.what << ": added once";
        // A key written "Text/Plain = gedit.desktop" comes back as "Text/Plain=gedit.desktop;". A
        // section left with no entries disappears along with its header.
        EXPECT_EQ(RemoveMimeAssociations(added, kOurIds), c.cleared) << c.what;
    }
}

TEST(MimeAppsListTest, TakesOursOutOfEveryAddedSectionButNoOtherSection) {
    const std::string text =
        "[Default Applications]\ntext/plain=reader-file.desktop;\n"
        "[Added Associations]\ntext/plain=reader-file.desktop;\n"
        "[Added Associations]\ninode/directory=x.desktop;reader-folder.desktop;\n";
    // Ours is dropped from both Added sections. The first is left empty and loses its header,
    // while the identical line under [Default Applications] stays.
    EXPECT_EQ(RemoveMimeAssociations(text, kOurIds),
              "[Default Applications]\ntext/plain=reader-file.desktop;\n"
              "[Added Associations]\ninode/directory=x.desktop;\n");
    // With none of ours present, the text comes back unchanged.
    EXPECT_EQ(RemoveMimeAssociations("[Added Associations]\nimage/png=a.desktop;\n", kOurIds),
              "[Added Associations]\nimage/png=a.desktop;\n");
}

}  // namespace
}  // namespace vellumar
