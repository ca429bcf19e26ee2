#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <set>

class QFile;
class QWidget;

namespace vellumar {

/// When the environment variable VELLUMAR_TRACE names a file, the run writes to it when each book
/// view is first painted ("paint VMBook2 <ms>") and when the reading book's division ends
/// ("divided <ms> <screens>"), <ms> being wall-clock milliseconds since the epoch, so that a
/// benchmark measures the start of a real process. Without the variable it does nothing.
class StartupTrace final : public QObject {
    Q_OBJECT
public:
    StartupTrace();
    ~StartupTrace() override;

    bool Active() const { return file_ != nullptr; }
    /// Starts watching the book views of the windows that exist now.
    void Watch(QWidget& mainWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Write(const QString& line);

    std::unique_ptr<QFile> file_;
    std::set<const QObject*> painted_;
};

}  // namespace vellumar
