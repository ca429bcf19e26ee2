#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "collections/BookmarkFile.h"
#include "collections/BookmarkList.h"
#include "collections/CollectionsHost.h"
#include "collections/DialogRunner.h"

class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace vellumar {

/// Where the reader is when a bookmark is made.
struct BookmarkPlace {
    /// The book's full path, bytes.
    std::string path;
    std::int64_t startOffset = 1;
    std::int64_t curPage = 1;
    std::int64_t pageCount = 0;
    /// The screen's first display line as UTF-8; empty when the screen has none.
    std::string firstLine;
};

/// The bookmark manager: adds a bookmark at the reading position (command 801) and lists the
/// bookmarks to open, reorder and delete them (command 802). Created on first use; the list is
/// written to "vmrbm.dat" when it changed, as the dialog closes and when it is destroyed.
class TFmMark : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Manage };

    struct Controls {
        QWidget* addPanel;
        QLineEdit* name;
        QLineEdit* text;
        QLineEdit* file;
        QLineEdit* position;
        QLineEdit* percent;
        QPushButton* add;
        QPushButton* cancel;
        QTableWidget* grid;
        QWidget* managePanel;
        QPushButton* read;
        QPushButton* up;
        QPushButton* down;
        QPushButton* remove;
        QPushButton* close;
    };

    /// Reads "vmrbm.dat" from `dataDir` (ending in "/").
    TFmMark(const std::string& dataDir, ICollectionsHost& host, QWidget* parent = nullptr);
    ~TFmMark() override;

    void SetRunner(DialogRunner runner) { runner_ = std::move(runner); }
    /// Fills the add fields for `place` at local time `now` and shows the dialog in add mode.
    void ShowAdd(const BookmarkPlace& place, const std::tm& now);
    /// Shows the dialog in manage mode.
    void ShowManage();
    /// Writes "vmrbm.dat" when the list changed, joined with what another instance wrote there,
    /// and shows the list as written; the error, or empty.
    std::string Save();

    Mode CurrentMode() const { return mode_; }
    const BookmarkList& List() const { return list_; }
    const Controls& Ui() const { return ui_; }

public slots:
    void done(int result) override;

private:
    void BuildControls();
    void SetMode(Mode mode);
    void FillGrid(int currentRow);
    int CurrentRow() const;
    void AddBookmark();
    void ReadCurrent();
    void MoveCurrent(int step);
    void DeleteCurrent();
    std::string Write();

    ICollectionsHost& host_;
    BookmarkFile file_;
    BookmarkList list_;
    std::string addPath_;
    Controls ui_{};
    Mode mode_ = Mode::Manage;
    DialogRunner runner_ = ExecDialog;
};

}  // namespace vellumar
