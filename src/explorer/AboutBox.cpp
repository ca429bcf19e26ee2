/*
 * An about dialog built entirely in the constructor: the name label, the build's version, a
 * license note, one page link and an OK button. The link is routed through the PageOpener given by
 * the caller instead of the desktop's URL handler, and it passes on only the page's file name.
 */
#include "explorer/AboutBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ProgramVersion.h"

namespace vellumar {
namespace {

QLabel* NameLabel(QWidget* parent) {
    auto* name = new QLabel(QStringLiteral("Vellumar"), parent);
    // The name is set in its own larger font, 20 pixels high.
    QFont nameFont(QStringLiteral("Tahoma"));
    nameFont.setPixelSize(20);
    name->setFont(nameFont);
    return name;
}

/// A link that hands its page to `openPage` rather than to the desktop's URL handler.
QLabel* PageLink(const char* page, const QString& text, const AboutBox::PageOpener& openPage,
                 QWidget* parent) {
    auto* label = new QLabel(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(QString::fromLatin1(page), text), parent);
    label->setObjectName(QStringLiteral("link"));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With external links off, clicking emits linkActivated instead of handing the href to the
    // desktop.
    label->setOpenExternalLinks(false);
    QObject::connect(label, &QLabel::linkActivated, label,
                     [openPage, page](const QString&) { openPage(page); });
    return label;
}

}  // namespace

AboutBox::AboutBox(PageOpener openPage, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(this);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(NameLabel(this));
    layout->addWidget(
        new QLabel(QStringLiteral("Version %1").arg(QString::fromLatin1(kProgramVersion)), this));
    auto* license = new QLabel(
        QStringLiteral("Free software under the GNU General Public License, version 3 or later "
                       "(GPL-3.0-or-later), without any warranty."),
        this);
    // Word wrap keeps the long license sentence from setting the dialog's width on one line.
    license->setWordWrap(true);
    layout->addWidget(license);
    layout->addWidget(
        PageLink(MakerPages::kWebSite, QStringLiteral("Visit Our WebSite"), openPage, this));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    // Only the accepted signal is connected, because the box holds just the OK button.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

}  // namespace vellumar
