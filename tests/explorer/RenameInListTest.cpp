// Renaming in place in the real explorer: what a refused name and an accepted one leave behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>

#include "ExplorerFixture.h"
#include "explorer/MainCommands.h"
#include "reader/VMBook.h"
#include "windows/StatusPanels.h"

namespace vellumar {
namespace {

namespace fs = std::filesystem;

/// Answers as the scripted dialogs do, and meanwhile stands on the screen as a message box
/// does: a modal window that takes the keyboard from the window below until it is answered.
class ModalAnswers final : public IDialogs {
public:
    explicit ModalAnswers(testing::ScriptedDialogs& answers) : answers_(answers) {}

    MsgResult Message(const std::string& caption, const std::string& text, MsgIcon icon,
                      MsgButtons buttons) override {
        QDialog box;
        box.setModal(true);
        QTimer::singleShot(0, &box, &QDialog::accept);
        box.exec();
        return answers_.Message(caption, text, icon, buttons);
    }
    std::optional<std::string> AskText(const std::string& caption, const std::string& prompt,
                                       const std::string& initial, bool secret) override {
        return answers_.AskText(caption, prompt, initial, secret);
    }

private:
    testing::ScriptedDialogs& answers_;
};

class RenameInListTest : public testing::ExplorerFixture {
protected:
    void TearDown() override {
        ExplorerFixture::TearDown();
        SetDialogs(&dialogs);
    }

    /// Starts the rename of the selected entry with F2, types `name` and presses Enter, all
    /// through the keyboard focus as a user's keys go.
    void RenameTo(const QString& name) {
        Press(Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "F2 opens the name for editing";
        editor->setText(name);
        Press(Qt::Key_Return);
        for (int round = 0; round < 5; ++round) {
            QCoreApplication::processEvents();
        }
        // The window manager gives the explorer the keyboard back once a message box is gone.
        Activate();
    }

    void Press(int key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "nothing in the window takes the keys";
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(focus, &press);
    }

    /// Makes the explorer the active window, as it is for a user working in it.
    void Activate() {
        explorer->activateWindow();
        for (int round = 0; round < 100 && QApplication::activeWindow() != explorer.get();
             ++round) {
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(QApplication::activeWindow(), explorer.get());
    }

    std::string Selected() {
        const FileEntry* entry = explorer->SelectedEntry();
        return entry != nullptr ? entry->caption.toStdString() : std::string();
    }

    ModalAnswers modal{dialogs};
};

TEST_F(RenameInListTest, AfterARefusedNameTheListTakesTheKeysAgain) {
    const std::string first = Book("a.txt", "first");
    Book("b.txt", "second");
    Book("c.txt", "third");
    SetDialogs(&modal);
    Start();
    Activate();
    for (const char* refused : {"b.txt", "x/y.txt"}) {
        SCOPED_TRACE(refused);
        ASSERT_TRUE(explorer->OpenPath(first, true));
        RenameTo(QString::fromUtf8(refused));
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages.back().caption, "Error");
        EXPECT_TRUE(fs::exists(first));
        EXPECT_EQ(QApplication::focusWidget(), &explorer->FileList());
        Press(Qt::Key_Down);
        EXPECT_EQ(Selected(), "b.txt");
    }
}

TEST_F(RenameInListTest, ANameTakenIsShownInTheListTheTitleAndTheStatusBar) {
    const std::string book = Book("a.txt", "first");
    std::filesystem::create_directories(books + "shelf");
    SetDialogs(&modal);
    Start();
    Activate();
    struct Case {
        std::string from;
        const char* to;
        bool previewed;
    };
    for (const Case& c :
         {Case{book, "renamed.txt", true}, Case{books + "shelf", "cupboard", false}}) {
        SCOPED_TRACE(c.to);
        ASSERT_TRUE(SelectInList(c.from));
        RenameTo(QString::fromUtf8(c.to));
        EXPECT_TRUE(dialogs.messages.empty());
        const std::string renamed = books + c.to;
        ASSERT_TRUE(fs::exists(renamed));
        TLsFileListView25& list = explorer->FileList();
        const QModelIndex current = list.currentIndex();
        EXPECT_EQ(list.model()->data(current).toString().toStdString(), c.to);
        EXPECT_EQ(list.SelectedPath(), renamed);
        EXPECT_EQ(explorer->Status().Text(2).toStdString(), c.to);
        if (c.previewed) {
            EXPECT_EQ(explorer->windowTitle().toStdString(), renamed + " - Vellumar");
            EXPECT_EQ(explorer->CurrentFile(), renamed);
            EXPECT_EQ(explorer->Preview().Title(), renamed);
        }
        EXPECT_EQ(QApplication::focusWidget(), &list);
    }
}

}  // namespace
}  // namespace vellumar
