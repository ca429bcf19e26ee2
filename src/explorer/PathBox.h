#pragma once

#include <QComboBox>
#include <functional>

namespace vellumar {

/// The path box `cbPath`: shows the list's folder; a folder typed and confirmed with Enter, or
/// chosen from the history of typed folders, becomes the list's folder.
class PathBox : public QComboBox {
    Q_OBJECT
public:
    /// `goTo` moves the list to a folder; `current` gives the list's folder.
    PathBox(std::function<void(const QString&)> goTo, std::function<QString()> current,
            QWidget* parent = nullptr);

    /// Shows `folder` without adding it to the history.
    void ShowFolder(const QString& folder);
    /// What Enter does with the text typed: an existing folder is gone to and added to the
    /// history; anything else puts the list's folder back in the box.
    void Confirm();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(const QString&)> goTo_;
    std::function<QString()> current_;
};

}  // namespace vellumar
