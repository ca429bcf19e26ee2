#pragma once

#include <QDialog>
#include <functional>

namespace vellumar {

/// Where the program's maker can be reached: the web site, its privacy page and the support
/// mail address the Help menu and the about box lead to. The addresses are kept here alone so
/// that a release sets them in one place.
struct MakerLinks {
    static constexpr const char* kWebSite = "https://vellumar.example.org/";
    static constexpr const char* kPrivacy = "https://vellumar.example.org/privacy.html";
    static constexpr const char* kSupportMail = "support@vellumar.example.org";
};

/// The about box: the program's name and version, a link to the web site, one that starts a
/// mail to the support address, and "&OK". Links open through the window's opener.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(std::function<void(const QUrl&)> openLink, QWidget* parent = nullptr);
};

}  // namespace vellumar
