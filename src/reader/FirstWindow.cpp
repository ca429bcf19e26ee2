/*
 * Opens a top-level window that shows one book file through a TVMBook view and turns its pages
 * from keys, clicks and the wheel. OpenFirstWindow installs the Qt dialogs unless the platform is
 * offscreen. It falls back to the sample book for an empty path, reads the file and reports any
 * failure in a message box before building the window. The window configures the view and enables
 * layout before handing it the lines. After every turn it rewrites its title with the page
 * position and total.
 */
#include "reader/FirstWindow.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/Dialogs.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtTextMetrics.h"
#include "reader/BookFile.h"
#include "reader/VMBook.h"

namespace vellumar {
namespace {

// Books larger than this are divided in the background so the first screen shows at once.
constexpr std::size_t kThreadedBookLines = 2000;

/// A window that shows one book full size and turns its pages.
class FirstWindow final : public QWidget {
public:
    FirstWindow(const QString& path, std::vector<std::string> lines, const CodePage& encoding)
        : book_(new TVMBook(this)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(book_);
        setFocusProxy(book_);

        ApplyVMBook2Design(*book_);
        book_->SetEncoding(encoding);
        book_->SetTitle(path.toStdString());
        // Background division is chosen from the line count before the lines arrive: more than
        // 2000 lines divide on a thread.
        book_->Book().SetThreaded(lines.size() > kThreadedBookLines);
        connect(book_, &TVMBook::clicked, this, &FirstWindow::TurnByClick);
        // Wheel turns go through the window rather than the view alone, so the title follows each
        // turn.
        connect(book_, &TVMBook::wheelTurned, this, [this](int direction) {
            book_->TurnPage(direction, PageMove::Relative);
            ShowPageCount();
        });
        // A finished division changes the page total, so the title is refreshed then as well.
        connect(book_, &TVMBook::divPages, this, &FirstWindow::ShowPageCount);

        fileName_ = QFileInfo(path).fileName();
        setWindowTitle(fileName_);
        resize(1100, 720);
        // Enabling layout starts dividing the placeholder text. SetLines then replaces it, and the
        // line list's change hooks stop that division and reset the book.
        book_->SetLayoutEnabled(true);
        book_->SetLines(std::move(lines));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            // The selection, or the whole screen when nothing is selected.
            QGuiApplication::clipboard()->setText(
                QString::fromStdString(book_->Encoding().ToUtf8(book_->GetSelText())));
            return;
        }
        switch (event->key()) {
            case Qt::Key_PageDown:
            case Qt::Key_Down:
            case Qt::Key_Right:
            case Qt::Key_Space:
                book_->TurnPage(1, PageMove::Relative);
                break;
            case Qt::Key_PageUp:
            case Qt::Key_Up:
            case Qt::Key_Left:
                book_->TurnPage(-1, PageMove::Relative);
                break;
            // Home asks for page 1 absolutely; End asks for 0 counted from the end.
            case Qt::Key_Home:
                book_->TurnPage(1, PageMove::Absolute);
                break;
            case Qt::Key_End:
                book_->TurnPage(0, PageMove::FromEnd);
                break;
            // Other keys go to QWidget and skip the title refresh.
            default:
                QWidget::keyPressEvent(event);
                return;
        }
        ShowPageCount();
    }

private:
    void TurnByClick() {
        // The zone is the one the view recorded on the last move or release; a turn of 0 means the
        // click landed outside any turn zone.
        int turn = TurnForClick(book_->Zone());
        if (turn != 0) {
            book_->TurnPage(turn, PageMove::Relative);
            ShowPageCount();
        }
    }

    void ShowPageCount() {
        const TBookText& book = book_->Book();
        // The model's pages are whole screens, so multiplying by PageShows counts printed pages.
        // For example, screen 3 of 10 with PageShows 2 reads "name - 6/20".
        std::int64_t pages = book.PageCount() * book_->PageShows();
        setWindowTitle(QStringLiteral("%1 - %2/%3")
                           .arg(fileName_)
                           .arg(book.CurPage() * book_->PageShows())
                           .arg(pages));
    }

    TVMBook* book_;
    QString fileName_;
};

// Message boxes need a screen; a headless run answers them silently instead.
void UseWindowDialogs() {
    // Static, so the pointer handed to SetDialogs stays valid for the rest of the run.
    static QtDialogs dialogs;
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        SetDialogs(&dialogs);
    }
}

}  // namespace

QWidget* OpenFirstWindow(const QString& path) {
    UseWindowDialogs();
    // An empty path means the sample book; an empty result means it was not found either.
    QString bookPath = path.isEmpty() ? SampleBookPath() : path;
    if (bookPath.isEmpty()) {
        Dialogs().Message("Information", "The sample book data/sample/poems.txt was not found.",
                          MsgIcon::Warning, MsgButtons::Ok);
        return nullptr;
    }
    BookFile file = ReadBookFile(bookPath);
    if (!file.Ok()) {
        // Only the caption "Error" gets the error icon; a missing file ("Information") shows a
        // warning.
        MsgIcon icon = file.errorCaption == "Error" ? MsgIcon::Error : MsgIcon::Warning;
        Dialogs().Message(file.errorCaption, file.errorText, icon, MsgButtons::Ok);
        return nullptr;
    }
    // The view's title gets the cleaned absolute path, while the window title holds just the file
    // name.
    auto* window = new FirstWindow(QDir::cleanPath(QFileInfo(bookPath).absoluteFilePath()),
                                   std::move(file.lines), HeldCodePage(file.encoding));
    window->show();
    return window;
}

}  // namespace vellumar
