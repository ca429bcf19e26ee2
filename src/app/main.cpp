#include <QApplication>
#include <QWidget>
#include <memory>

#include "reader/FirstWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    std::unique_ptr<QWidget> window(vellumar::OpenFirstWindow(path));
    if (!window) {
        return 1;
    }
    return app.exec();
}
