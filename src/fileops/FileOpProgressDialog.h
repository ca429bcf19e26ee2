#pragma once

#include <memory>

#include "fileops/FileOpProgress.h"

class QProgressDialog;
class QWidget;

namespace vellumar {

/// The progress of a file operation in a modal dialog with a Cancel button; it appears only
/// when the operation runs longer than a moment.
class FileOpProgressDialog final : public IFileOpProgress {
public:
    explicit FileOpProgressDialog(QWidget* parent);
    ~FileOpProgressDialog() override;

    void Begin(const std::string& title, std::int64_t totalBytes) override;
    bool Step(std::int64_t doneBytes, const std::string& current) override;
    void End() override;

private:
    QWidget* parent_;
    std::unique_ptr<QProgressDialog> dialog_;
    std::int64_t total_ = 0;
};

}  // namespace vellumar
