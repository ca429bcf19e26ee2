#pragma once

#include <QStatusBar>
#include <array>

class QLabel;
class QProgressBar;
class QTimer;

namespace vellumar {

class StatusPanelRow;
class StatusPanelText;

/// The status bar of both top windows: seven panels, left to right the clock, the file's place
/// in its folder, its icon and name, size and date, type name, the load gauge or load time, and
/// the page total. Texts are kept so that tests read them without pixels.
///
/// The panels share the bar's width without ever overlapping: each is as wide as its text
/// while there is room; when there is not, the name gives up its room first, then the chapter,
/// the type, the size and date, and so on, a panel showing its text cut with "…" (and whole
/// in its tool tip). The clock and the page total give up theirs last.
class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kPanels = 7;
    static constexpr int kClock = 0;
    static constexpr int kGauge = 5;

    explicit StatusPanels(QWidget* parent = nullptr);

    QString Text(int panel) const;
    void SetText(int panel, const QString& text);
    /// Panel 2's small icon.
    void SetIcon(const QIcon& icon);
    /// Panel 5 as an indeterminate gauge (true) or as plain text (false).
    void SetGauge(bool running);
    bool GaugeRunning() const { return gaugeRunning_; }
    /// The clock's text is refreshed every second; tests call this to read it at once.
    void UpdateClock();
    /// The title of the chapter being read, in a panel of its own at the right end, hidden
    /// while empty (a book without chapters, the explorer).
    void SetChapterTitle(const QString& title);
    QString ChapterTitle() const;
    /// The encoding of the book shown ("GBK", "UTF-8", ...), in a panel of its own at the right
    /// end, hidden while empty (no book, the explorer).
    void SetEncodingName(const QString& name);
    QString EncodingName() const;

    /// Every panel from left to right, the icon and the gauge included, shown or not.
    QList<QWidget*> Panels() const;
    /// The widget that shows text panel `panel`.
    QWidget* TextPanel(int panel) const;

private:
    StatusPanelText* AddText(int shrinkRank, bool centred = false);

    StatusPanelRow* row_ = nullptr;
    std::array<StatusPanelText*, kPanels> labels_{};
    QLabel* icon_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QTimer* clock_ = nullptr;
    StatusPanelText* chapter_ = nullptr;
    StatusPanelText* encoding_ = nullptr;
    bool gaugeRunning_ = false;
};

}  // namespace vellumar
