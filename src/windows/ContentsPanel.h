#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>

class QLabel;
class QListWidget;

namespace vellumar {

class ChapterList;

/// The contents panel beside the book: the chapters found so far, the one being read
/// highlighted. Clicking or pressing Enter on a chapter asks the window to go there.
class ContentsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ContentsPanel(QWidget* parent = nullptr);

    /// Shows `chapters`: new ones are added below those shown, a shorter list starts afresh.
    void ShowChapters(const ChapterList& chapters);
    /// Highlights chapter `index` (nothing: before the first chapter) without going there.
    void SetCurrent(std::optional<std::size_t> index);
    /// "Scanning..." under the list while chapters are still being looked for.
    void SetScanning(bool scanning);

    int Count() const;
    /// The highlighted row, -1 for none.
    int CurrentRow() const;
    QString TitleAt(int row) const;
    /// Chooses row `row` as a click does.
    void Choose(int row);

signals:
    /// The reader chose the chapter that starts at book offset `offset`.
    void chapterChosen(qint64 offset);

private:
    QListWidget* list_ = nullptr;
    QLabel* note_ = nullptr;
    std::vector<std::int64_t> offsets_;
};

}  // namespace vellumar
