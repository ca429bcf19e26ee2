#pragma once

#include <QDialog>
#include <cstdint>

#include "book/BookText.h"

class QLabel;
class QRadioButton;
class QSpinBox;

namespace vellumar {

/// The screen move for page number `page` with `pagesPerScreen` pages on a screen: from the
/// first page an absolute screen, else that many screens on from the current one.
struct PageJump {
    std::int64_t index = 0;
    PageMove mode = PageMove::Relative;
};
PageJump GoPageJump(std::int64_t page, int pagesPerScreen, bool fromFirst);

/// The go-to-page dialog: where to count from and the page number. Made on first use and kept,
/// so the last number stays between uses.
class TFmGoPage final : public QDialog {
    Q_OBJECT
public:
    explicit TFmGoPage(QWidget* parent = nullptr);

    /// Before showing: the book's page total limits the number.
    void SetTotalPages(std::int64_t total);
    bool FromFirstPage() const;
    void SetFromFirstPage(bool fromFirst);
    int PageNumber() const;
    void SetPageNumber(int page);
    QString TotalText() const;

private:
    QRadioButton* fromCurrent_;
    QRadioButton* fromFirst_;
    QLabel* total_;
    QSpinBox* number_;
};

}  // namespace vellumar
