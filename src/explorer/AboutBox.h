#pragma once

#include <QDialog>
#include <functional>

namespace vellumar {

/// The help pages that stand in for the maker's web pages. The program keeps to the reader's
/// machine, so the Help menu and the about box open these local pages instead of web addresses.
struct MakerPages {
    static constexpr const char* kWebSite = "website.html";
    static constexpr const char* kPrivacy = "privacy.html";
};

/// The about box: the program's name, the version of this build, the license it ships under,
/// a link to the web-site page and "&OK". The link opens through the window's help opener,
/// which is given the page's file name.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    using PageOpener = std::function<void(const char* page)>;

    explicit AboutBox(PageOpener openPage, QWidget* parent = nullptr);
};

}  // namespace vellumar
