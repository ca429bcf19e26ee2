/*
 * Builds a top-level help window around a QTextBrowser with Back, Forward, Contents and Close
 * buttons. The history buttons' enabled state follows the browser's history signals, Contents
 * resolves kContents against the current page's URL, and each change of source retitles the window
 * from the page's document title. ShowPage loads a local file, places a hidden window over the
 * asking widget, then shows, raises and activates it.
 */
#include "windows/HelpViewer.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/qt/DialogPlacement.h"

namespace vellumar {
namespace {

constexpr const char* kTitle = "Vellumar Help";
constexpr const char* kContents = "index.html";

}  // namespace

HelpViewer::HelpViewer(QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QString::fromLatin1(kTitle));
    browser_->setOpenExternalLinks(true);  // web addresses go to the desktop's browser

    auto* back = new QPushButton(QStringLiteral("&Back"), this);
    auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
    auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
    auto* close = new QPushButton(QStringLiteral("C&lose"), this);
    // Disabled until the browser reports history in that direction through backwardAvailable or
    // forwardAvailable.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(contents, &QPushButton::clicked, this, [this] {
        // Resolved against the page shown, so with a page at help/usage.html this loads
        // help/index.html from the same folder.
        browser_->setSource(browser_->source().resolved(QUrl(QString::fromLatin1(kContents))));
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpViewer::ShowTitle);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(contents);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);
    resize(760, 620);
}

void HelpViewer::ShowPage(const QString& file, const QWidget& owner) {
    browser_->setSource(QUrl::fromLocalFile(file));
    if (isHidden()) {
        // The window belongs to the window that asked, not to a hidden one: window managers
        // place and stack a window by the one it belongs to.
        CentreOver(*this, &owner);
    }
    // showNormal also restores a minimized window before raise and activateWindow bring it to the
    // front.
    showNormal();
    raise();
    activateWindow();
}

QUrl HelpViewer::Page() const {
    return browser_->source();
}

void HelpViewer::ShowTitle() {
    const QString page = browser_->documentTitle();
    // A page without a title falls back to kTitle.
    setWindowTitle(page.isEmpty() ? QString::fromLatin1(kTitle) : page);
}

}  // namespace vellumar
