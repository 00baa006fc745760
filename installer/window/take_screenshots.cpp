// Takes the README's pictures of the wizard: walks the real window through
// its pages on a real display (scripts/screenshots runs it under Xvfb) and
// saves each page, the option sheet, the end notice and the list of installed
// add-ons as PNG files.
// Usage: installer_screenshots <output folder> <bundle path>
// The "Installer Item" folder to show stands beside the bundle path.
#include "app_delegate.h"
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdio>

namespace {

// Saves what the display shows of the given windows, the sheets above the
// wizard included; false when the file cannot be written.
bool shoot(const QList<QWidget*>& windows, const QString& path) {
    QTest::qWait(300); // lets the X server draw what Qt has sent
    QRect area;
    for (QWidget* window : windows)
        area |= window->frameGeometry();
    QScreen* screen = windows.first()->screen();
    const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (!shot.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

QMessageBox* openSheet(QWidget* window) {
    for (QMessageBox* box : window->findChildren<QMessageBox*>("alertSheet")) {
        if (box->isVisible())
            return box;
    }
    return nullptr;
}

void press(QWidget* window, const char* name) {
    if (auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name)))
        button->click();
    QTest::qWait(100);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: installer_screenshots <output folder> <bundle path>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    desktopServices services;
    services.setBundlePath(QString::fromLocal8Bit(argv[2]));

    VESKAInstallerAppDelegate delegate(services);
    delegate.listCntl->getInstallerItem();
    QWidget* window = delegate.window;
    window->resize(600, 440);
    window->move(20, 20);
    window->show();
    delegate.applicationDidFinishLaunching();
    if (!QTest::qWaitForWindowExposed(window))
        return 1;

    bool saved = shoot({window}, out.filePath("page-0.png"));
    press(window, "nextButton");
    saved &= shoot({window}, out.filePath("page-1.png"));
    press(window, "nextButton");
    saved &= shoot({window}, out.filePath("page-2.png"));

    press(window, "optionButton");
    saved &= shoot({window, delegate.optionPanel}, out.filePath("option-sheet.png"));
    press(delegate.optionPanel, "cancelButton");

    press(window, "instButton");
    if (QMessageBox* notice = openSheet(window)) {
        saved &= shoot({window, notice}, out.filePath("finished.png"));
        notice->findChild<QPushButton*>("defaultButton")->click();
        QTest::qWait(100);
    } else {
        std::fprintf(stderr, "the install pass showed no end notice\n");
        saved = false;
    }

    // What the install pass put into the destination folder, as the
    // uninstall page lists it.
    press(window, "prevButton");
    press(window, "prevButton");
    if (auto* row = window->findChild<QAbstractButton*>("uninstallRow"))
        row->click();
    press(window, "nextButton");
    saved &= shoot({window}, out.filePath("uninstall-list.png"));
    return saved ? 0 : 1;
}
