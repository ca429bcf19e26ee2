// The shortcut-key help page and the sample book say what the reading window's keys really do.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "platform/CodePage.h"
#include "reading/BookCommands.h"
#include "reading/BookKeyMap.h"

namespace vellumar {
namespace {

using Kind = BookKey::Kind;
using KeyPress = std::pair<int, int>;  // key, modifiers

// Reads a whole file under the folder that VELLUMAR_DATA_DIR names.
std::string DataFile(const std::string& name) {
    return testing::ReadAll(std::string(VELLUMAR_DATA_DIR) + "/" + name);
}

// What each row of the help's table says, as the key map says it.
const std::map<std::string, BookKey>& Meanings() {
    // Keys are the exact text of a row's second cell. A row whose text is absent here fails the
    // test rather than being skipped, so a reworded row needs a matching entry. For Kind::Command
    // the second value is the command tag MapBookKey must return; for the other kinds it is 0.
    static const std::map<std::string, BookKey> meanings = {
        {"next screen", {Kind::NextScreen, 0}},
        {"previous screen", {Kind::PreviousScreen, 0}},
        {"first screen", {Kind::FirstScreen, 0}},
        {"last screen", {Kind::LastScreen, 0}},
        {"next file of the folder", {Kind::Command, kCmdNextFile}},
        {"previous file of the folder", {Kind::Command, kCmdPreFile}},
        {"next chapter", {Kind::Command, kCmdNextChapter}},
        {"start of the chapter, or the chapter before", {Kind::Command, kCmdPreChapter}},
        {"show or hide the contents", {Kind::Command, kCmdContents}},
        {"back to the explorer", {Kind::Command, kCmdBrowse}},
        {"find", {Kind::Command, kCmdFind}},
        {"find the same text again", {Kind::FindNext, 0}},
        {"go to a page", {Kind::Command, kCmdGotoPage}},
        {"copy the selected text, or the whole screen", {Kind::Command, kCmdCopy}},
        {"open a file", {Kind::Command, kCmdOpenFile}},
        {"save the text under a name", {Kind::Command, kCmdSaveAs}},
        {"read the clipboard's text", {Kind::Command, kCmdOpenClipboard}},
        {"open the file with the desktop's program for it", {Kind::Command, kCmdViewFile}},
        {"file information", {Kind::Command, kCmdFileAttr}},
        {"read the text as HTML, or not", {Kind::Command, kCmdHtmlFile}},
        {"read the file again", {Kind::Command, kCmdRefresh}},
        {"full screen on or off", {Kind::Command, kCmdFullScreen}},
        {"start or stop speed reading", {Kind::Command, kCmdSpeedRun}},
        {"new bookmark", {Kind::Command, kCmdNewBookmark}},
        {"the bookmarks", {Kind::Command, kCmdUseBookmark}},
        {"new book card", {Kind::Command, kCmdNewCard}},
        {"the book cards", {Kind::Command, kCmdCleanCards}},
        {"add the book to the favourites", {Kind::Command, kCmdAddFavorite}},
        {"the favourites", {Kind::Command, kCmdCleanFavorite}},
        {"options", {Kind::Command, kCmdOptions}},
        {"these help pages", {Kind::Command, kCmdHelp}},
        {"minimise (to the tray when the tray icon is on)", {Kind::Minimize, 0}},
    };
    return meanings;
}

// "Ctrl+Page Down" as the key map receives it.
KeyPress ParseKey(const std::string& text) {
    // Key names as the help writes them inside kbd tags; Enter stands for the Return key.
    static const std::map<std::string, int> named = {
        {"Page Down", Qt::Key_PageDown},
        {"Page Up", Qt::Key_PageUp},
        {"Home", Qt::Key_Home},
        {"End", Qt::Key_End},
        {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right},
        {"Up", Qt::Key_Up},
        {"Down", Qt::Key_Down},
        {"Space", Qt::Key_Space},
        {"Enter", Qt::Key_Return},
        {"Esc", Qt::Key_Escape},
    };
    // Prefixes are stripped in a fixed order, Ctrl+ then Shift+. So "Ctrl+Shift+S" yields both
    // modifiers, but "Shift+Ctrl+S" leaves "Ctrl+S" as the rest and fails as unknown.
    int modifiers = 0;
    std::string rest = text;
    for (const auto& [prefix, modifier] : {std::pair{std::string("Ctrl+"), Qt::ControlModifier},
                                           std::pair{std::string("Shift+"), Qt::ShiftModifier}}) {
        if (rest.starts_with(prefix)) {
            modifiers |= modifier;
            rest = rest.substr(prefix.size());
        }
    }
    // Example: "Ctrl+Page Down" strips Ctrl+, finds "Page Down" here and gives {Key_PageDown,
    // ControlModifier}.
    if (const auto found = named.find(rest); found != named.end()) {
        return {found->second, modifiers};
    }
    // A single capital letter maps by its offset from Key_A, since Qt's letter codes are
    // consecutive: "Ctrl+F" gives Key_A + 5 with Ctrl.
    if (rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'Z') {
        return {Qt::Key_A + (rest[0] - 'A'), modifiers};
    }
    // An F followed by digits counts from Key_F1: "F12" gives Key_F1 + 11. A lone "F" never
    // reaches this branch, because the letter branch above takes it.
    if (rest.size() >= 2 && rest[0] == 'F') {
        return {Qt::Key_F1 + std::stoi(rest.substr(1)) - 1, modifiers};
    }
    // Records the failure but still returns key 0, so the loop goes on to check the row's other
    // keys.
    ADD_FAILURE() << "a key the test does not know: " << text;
    return {0, modifiers};
}

// The rows of the reading window's table: the keys of the first cell and the second cell.
std::vector<std::pair<std::vector<std::string>, std::string>> ReadingWindowRows() {
    // Keeps only the text from the Reading window heading to the next table end, so tables for
    // other windows are not read.
    const std::string page = DataFile("help/KeyCmd.html");
    const std::size_t section = page.find("<h2>Reading window</h2>");
    EXPECT_NE(section, std::string::npos);
    const std::size_t end = page.find("</table>", section);
    const std::string table = page.substr(section, end - section);
    std::vector<std::pair<std::vector<std::string>, std::string>> rows;
    // std::regex's dot does not cross a line break, so each row must stand on one line with no
    // spaces between its tags, or it is not matched and not checked. Example:
    // "<tr><td><kbd>Space</kbd>, <kbd>Page Down</kbd></td><td>next screen</td></tr>" yields the
    // keys {"Space", "Page Down"} and the meaning "next screen".
    const std::regex row("<tr><td>(.*?)</td><td>(.*?)</td></tr>");
    const std::regex kbd("<kbd>(.*?)</kbd>");
    for (auto it = std::sregex_iterator(table.begin(), table.end(), row);
         it != std::sregex_iterator(); ++it) {
        const std::string keys = (*it)[1];
        std::vector<std::string> named;
        for (auto k = std::sregex_iterator(keys.begin(), keys.end(), kbd);
             k != std::sregex_iterator(); ++k) {
            named.push_back((*k)[1]);
        }
        rows.emplace_back(named, (*it)[2]);
    }
    return rows;
}

// Checks both directions: every key the table names must map to its row's meaning, and every key
// the window maps must be named.
TEST(KeyHelpTest, EveryKeyTheHelpNamesDoesWhatItSaysAndEveryKeyIsNamed) {
    // Collects each key press the table names, for the reverse checks below.
    std::set<KeyPress> described;
    const auto rows = ReadingWindowRows();
    // More than ten rows guards against a table that parsed to nothing; an empty table would pass
    // every other check.
    ASSERT_GT(rows.size(), 10u);
    for (const auto& [keys, does] : rows) {
        const auto meaning = Meanings().find(does);
        ASSERT_NE(meaning, Meanings().end()) << "the test does not know what \"" << does << "\" is";
        for (const std::string& key : keys) {
            const KeyPress press = ParseKey(key);
            described.insert(press);
            EXPECT_EQ(MapBookKey(press.first, Qt::KeyboardModifiers::fromInt(press.second)),
                      meaning->second)
                << key << " is said to do: " << does;
        }
    }
    // Every key the window takes alone or with Ctrl is in the table.
    std::vector<int> keys{Qt::Key_Escape,   Qt::Key_Return, Qt::Key_Space, Qt::Key_PageUp,
                          Qt::Key_PageDown, Qt::Key_Home,   Qt::Key_End,   Qt::Key_Left,
                          Qt::Key_Right,    Qt::Key_Up,     Qt::Key_Down};
    // F1 to F12 are added by range, relying on Qt's consecutive function-key codes.
    for (int f = Qt::Key_F1; f <= Qt::Key_F12; ++f) {
        keys.push_back(f);
    }
    // Reverse check without modifiers. Letters are appended only after this loop, so they are
    // never checked bare.
    for (int key : keys) {
        if (MapBookKey(key, Qt::NoModifier).kind != Kind::None) {
            EXPECT_TRUE(described.contains({key, 0})) << "key " << std::hex << key;
        }
    }
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key) {
        keys.push_back(key);
    }
    for (int key : keys) {
        // Only letters, Home, End, Page Up and Page Down must be listed with Ctrl when Ctrl gives
        // them a meaning; for other keys a Ctrl mapping may go unlisted.
        const bool ctrlMatters = (key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Home ||
                                 key == Qt::Key_End || key == Qt::Key_PageUp ||
                                 key == Qt::Key_PageDown;
        if (ctrlMatters && MapBookKey(key, Qt::ControlModifier).kind != Kind::None) {
            EXPECT_TRUE(described.contains({key, int{Qt::ControlModifier}}))
                << "Ctrl with key " << std::hex << key;
        }
    }
}

TEST(KeyHelpTest, TheSampleBookTurnsPagesWithTheKeysThatTurnThem) {
    // The sample's opening tells a new reader how to turn its pages; the up and down arrows
    // step to other files, and the first and last page have keys of their own.
    const std::string opening = CodePage::ForNumber(936)->ToUtf8(DataFile("sample/poems.txt"));
    // Without a 《 in the text, find returns npos and substr keeps the whole text as the intro.
    const std::string intro = opening.substr(0, opening.find("《"));
    // "left and right arrow keys" does not contain "the arrow keys", so this rejects only the bare
    // phrase.
    EXPECT_EQ(intro.find("the arrow keys"), std::string::npos) << intro;
    EXPECT_NE(intro.find("left and right arrow keys"), std::string::npos) << intro;
    EXPECT_NE(intro.find("Home and End"), std::string::npos) << intro;
    EXPECT_NE(intro.find("up and down arrow keys"), std::string::npos) << intro;
}

}  // namespace
}  // namespace vellumar
