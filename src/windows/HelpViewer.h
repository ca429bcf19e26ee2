#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace vellumar {

/// The program's own help window: the installed help pages in a browser, with Back, Forward and
/// Contents (the page "index.html" beside the one shown). Links between the pages stay in it;
/// web addresses go to the desktop's browser. One window serves both top windows; it is created
/// on first use and kept.
class HelpViewer final : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    /// Shows the help page `file` and brings the window up; a hidden window opens centred over
    /// `owner`, the window the reader asked from.
    void ShowPage(const QString& file, const QWidget& owner);
    /// The page shown.
    QUrl Page() const;
    QTextBrowser* Browser() { return browser_; }

private:
    void ShowTitle();

    QTextBrowser* browser_;
};

}  // namespace vellumar
