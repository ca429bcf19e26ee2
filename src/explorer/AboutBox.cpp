#include "explorer/AboutBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vellumar {
namespace {

QLabel* LinkLabel(const QString& href, const QString& text, QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(href, text), parent);
    label->setObjectName(QStringLiteral("link"));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setOpenExternalLinks(false);
    return label;
}

}  // namespace

AboutBox::AboutBox(std::function<void(const QUrl&)> openLink, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QStringLiteral("Vellumar"), this);
    QFont nameFont(QStringLiteral("Tahoma"));
    nameFont.setPixelSize(20);
    name->setFont(nameFont);
    layout->addWidget(name);
    layout->addWidget(new QLabel(QStringLiteral("Version 4.1"), this));
    const QString site = QString::fromLatin1(MakerLinks::kWebSite);
    const QString mail = QString::fromLatin1(MakerLinks::kSupportMail);
    for (QLabel* link :
         {LinkLabel(site, site, this), LinkLabel(QStringLiteral("mailto:") + mail, mail, this)}) {
        connect(link, &QLabel::linkActivated, this,
                [openLink](const QString& href) { openLink(QUrl(href)); });
        layout->addWidget(link);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

}  // namespace vellumar
