#pragma once

#include <memory>

#include "fileops/FileOpProgress.h"

class QProgressDialog;
class QTimer;
class QWidget;

namespace vellumar {

/// The progress of a file operation in a modal dialog with a Cancel button; it appears only
/// when the operation runs longer than a moment. While a question of the operation stands,
/// the dialog is hidden and its show-timer stopped, so it never covers the question.
class FileOpProgressDialog final : public IFileOpProgress {
public:
    /// How long an operation runs before its dialog appears.
    static constexpr int kShowAfterMs = 500;
    /// The widest the file's path is shown; a longer one is shortened in its middle, so that the
    /// dialog keeps its size and place instead of growing past the screen.
    static constexpr int kLabelWidth = 420;

    explicit FileOpProgressDialog(QWidget* parent);
    ~FileOpProgressDialog() override;

    void Begin(const std::string& title, std::int64_t totalBytes) override;
    bool Step(std::int64_t doneBytes, const std::string& current) override;
    void End() override;
    void Suspend() override;
    void Resume() override;

private:
    void ShowWhenDue();

    QWidget* parent_;
    std::unique_ptr<QProgressDialog> dialog_;
    /// Owned by the dialog; decides when it appears, not the dialog's own timer.
    QTimer* showTimer_ = nullptr;
    std::int64_t total_ = 0;
    int suspended_ = 0;
    bool shownBeforeQuestion_ = false;
};

}  // namespace vellumar
