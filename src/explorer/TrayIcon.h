#pragma once

#include <QObject>
#include <functional>

class QMenu;
class QSystemTrayIcon;

namespace vellumar {

/// The tray icon that stands for the program while it is minimised: a click or "&Show Main
/// Window" brings the window in use back, "&Exit" ends the program.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    TrayIcon(std::function<void()> restore, std::function<void()> exitProgram,
             QObject* parent = nullptr);
    ~TrayIcon() override;

    /// The desktop shows tray icons; without one, minimising works as usual.
    static bool Available();
    void Show();
    void Hide();
    bool Shown() const { return shown_; }
    QMenu& Menu() { return *menu_; }
    /// What a click on the icon does.
    void Click();

private:
    std::function<void()> restore_;
    QMenu* menu_;
    QSystemTrayIcon* icon_;
    bool shown_ = false;
};

}  // namespace vellumar
