/*
 * Checks that the Help menu's license, web-site and privacy commands and the About box lead to
 * pages shipped with the program, not to web addresses. The fixture starts the real explorer and
 * replaces its URL opener with a recorder. ShownHelpPage then looks for the page first in the
 * explorer's HelpViewer child and then in the last recorded URL, and reads that local file. The
 * privacy page must also name each data file the program writes, using the program's own file-name
 * constants.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QUrl>
#include <string>
#include <vector>

#include "ExplorerFixture.h"
#include "app/ApplicationState.h"
#include "app/SettingsStore.h"
#include "collections/CollectionFiles.h"
#include "explorer/MainCommands.h"
#include "platform/BookEncodingChoices.h"
#include "windows/HelpViewer.h"

namespace vellumar {
namespace {

/// The real explorer with the desktop's URL handler replaced by a list of what it was given.
class AboutTest : public testing::ExplorerFixture {
protected:
    void Start() {
        ExplorerFixture::Start();
        // Each URL handed to the desktop is recorded instead of opened, and true tells the
        // explorer the opening succeeded.
        explorer->SetUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }

    /// The help page `name` as the program shows it, read whole: the program's help window
    /// shows its own pages and the desktop gets the rest. Fails the test unless it is a local
    /// help page.
    std::string ShownHelpPage(const std::string& name) {
        const QString suffix = QString::fromStdString("/help/" + name);
        QUrl url;
        auto* viewer = explorer->findChild<HelpViewer*>();
        // The viewer counts only when its current page ends in "/help/<name>". Otherwise the last
        // URL given to the opener is used. If there is neither, url stays empty and both
        // expectations below fail.
        if (viewer != nullptr && viewer->Page().toLocalFile().endsWith(suffix)) {
            url = viewer->Page();
        } else if (!opened.empty()) {
            url = opened.back();
        }
        EXPECT_TRUE(url.isLocalFile()) << url.toString().toStdString();
        EXPECT_TRUE(url.toLocalFile().endsWith(suffix)) << url.toString().toStdString();
        // A URL that is not local yields an empty string, so the callers' find checks fail instead
        // of reading a path that is not a file.
        return url.isLocalFile() ? testing::ReadAll(url.toLocalFile().toStdString())
                                 : std::string();
    }

    std::vector<QUrl> opened;
};

TEST_F(AboutTest, HelpMenuOpensTheLicenseAndThePagesThatShipNotWebAddresses) {
    Start();
    struct Case {
        int tag;
        const char* page;
        const char* mustSay;
    };
    // Each case gives the command tag, the file name the shown page must end with, and a phrase
    // the page must contain.
    for (const Case& c : {Case{tag::kLicense, "License.txt", "Version 3, 29 June 2007"},
                          Case{tag::kWebSite, "website.html", "<title>"},
                          Case{tag::kPrivacy, "privacy.html", "sends nothing"}}) {
        SCOPED_TRACE(c.page);
        explorer->ExecuteCommand(c.tag);
        const std::string text = ShownHelpPage(c.page);
        EXPECT_NE(text.find(c.mustSay), std::string::npos);
        // None of the pages may contain the web address these tests rule out.
        EXPECT_EQ(text.find("example.org"), std::string::npos);
    }
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;

    // The privacy page names every file the program keeps.
    const std::string privacy = ShownHelpPage("privacy.html");
    // The names come from the same constants the program writes its files under, so renaming a
    // file without updating the privacy page fails here.
    for (const char* file : {SettingsStore::kFileName, ApplicationState::kReadingPositionsFile,
                             ApplicationState::kMarkFile, BookEncodingChoices::kFileName,
                             kBookmarkFile, kFavoriteFile, kCardFile}) {
        EXPECT_NE(privacy.find(std::string("<code>") + file + "</code>"), std::string::npos)
            << file;
    }
}

TEST_F(AboutTest, AboutBoxShowsThisBuildsVersionAndLinksToTheLocalWebSitePage) {
    Start();
    std::vector<std::string> texts;
    // This replaces the About box's modal run. It collects every label's text, and for the label
    // named "link" it emits linkActivated with that label's own text, as a click would.
    explorer->SetDialogRunner([&texts](QDialog& box) {
        for (QLabel* label : box.findChildren<QLabel*>()) {
            texts.push_back(label->text().toStdString());
            if (label->objectName() == QLatin1String("link")) {
                emit label->linkActivated(label->text());
            }
        }
    });
    explorer->ExecuteCommand(tag::kAbout);

    // The build macro is joined to the literal at compile time, so this matches exactly "Version "
    // followed by this build's version.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Version " VELLUMAR_BUILD_VERSION),
              texts.end());
    for (const std::string& text : texts) {
        EXPECT_EQ(text.find("example.org"), std::string::npos) << text;
        EXPECT_EQ(text.find("mailto:"), std::string::npos) << text;
    }
    // The link went to the help viewer, not the desktop. ShownHelpPage below can therefore only
    // find website.html in the viewer.
    EXPECT_TRUE(opened.empty());
    ShownHelpPage("website.html");
}

}  // namespace
}  // namespace vellumar
