/*
 * Reads a file's attributes into check boxes, shows them in a fixed-size dialog and writes any
 * change back. Only ReadOnly maps onto something this code changes: the owner's write bit. Hidden
 * follows a leading dot in the name, and Archive and System are shown but cannot be changed. The
 * expected order is ReadAttributeBoxes, then RunAttributesDialog, then ApplyAttributeBoxes with
 * the boxes from before and after. The two readers return nullopt on a failed lstat or a cancel,
 * and the writer returns error text, empty on success.
 */
#include "fileops/AttributesDialog.h"

#include <sys/stat.h>

#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <cerrno>
#include <cstring>

#include "fileops/FileNames.h"

namespace vellumar {

std::optional<AttributeBoxes> ReadAttributeBoxes(const std::string& path) {
    struct stat info {};
    // lstat describes a link itself rather than its target.
    if (::lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    AttributeBoxes boxes;
    // Example: mode 0444 gives read-only, while 0644 does not.
    boxes.readOnly = (info.st_mode & S_IWUSR) == 0;
    boxes.hidden = BaseName(path).starts_with('.');
    return boxes;
}

std::string ApplyAttributeBoxes(const std::string& path, const AttributeBoxes& before,
                                const AttributeBoxes& after) {
    // ReadOnly is the only box that gets written, so when it is unchanged nothing is done and the
    // result is empty.
    if (before.readOnly == after.readOnly) {
        return {};
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // The error text from errno becomes the result for the caller to show.
        return std::strerror(errno);
    }
    // Keeps the permission bits and the setuid, setgid and sticky bits, dropping the file-type
    // bits. Example: 0100644 becomes 0644, and clearing the write bit then gives 0444.
    mode_t mode = info.st_mode & 07777;
    mode = after.readOnly ? (mode & ~static_cast<mode_t>(S_IWUSR)) : (mode | S_IWUSR);
    if (::chmod(path.c_str(), mode) != 0) {
        return std::strerror(errno);
    }
    return {};
}

std::optional<AttributeBoxes> RunAttributesDialog(QWidget* parent, const QString& name,
                                                  const AttributeBoxes& boxes) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Set Attributes"));
    dialog.setFont(QFont(QStringLiteral("Tahoma"), 9));
    dialog.setFixedSize(266, 172);
    auto* label = new QLabel(&dialog);
    QFont labelFont = dialog.font();
    labelFont.setPointSize(10);
    label->setFont(labelFont);
    label->setGeometry(20, 12, 226, 20);
    // A long name keeps its start and its extension; the whole of it is in the tip.
    label->setTextFormat(Qt::PlainText);
    // The name is cut in the middle to fit the label's 226 pixels, e.g. "long…name.txt".
    label->setText(QFontMetrics(labelFont).elidedText(name, Qt::ElideMiddle, label->width()));
    label->setToolTip(name);
    auto* panel = new QFrame(&dialog);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(20, 34, 225, 77);
    auto box = [panel](const QString& caption, int x, int y, bool checked, bool enabled) {
        auto* check = new QCheckBox(caption, panel);
        check->move(x, y);
        check->setChecked(checked);
        check->setEnabled(enabled);
        return check;
    };
    QCheckBox* readOnly = box(QStringLiteral("ReadOnly"), 20, 12, boxes.readOnly, true);
    // These disabled boxes show their values but cannot change them, so they come back as they
    // went in.
    box(QStringLiteral("Archive"), 20, 40, boxes.archive, false);
    box(QStringLiteral("Hidden"), 120, 12, boxes.hidden, false);
    box(QStringLiteral("System"), 120, 40, boxes.system, false);
    auto* ok = new QPushButton(QStringLiteral("&OK"), &dialog);
    ok->setGeometry(44, 128, 75, 25);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
    cancel->setGeometry(140, 128, 75, 25);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The result starts as a copy so that every field except ReadOnly keeps its incoming value.
    AttributeBoxes chosen = boxes;
    chosen.readOnly = readOnly->isChecked();
    return chosen;
}

}  // namespace vellumar
