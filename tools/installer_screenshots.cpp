// Takes the README's pictures of the wizard: walks the real window through
// its pages on a real display (scripts/screenshots runs it under Xvfb) and
// saves each page with its plan, the option sheet, the replace question, the
// progress of a large copy, the end notice with its account, the list of
// installed add-ons and the uninstall notice as PNG files.
// Usage: installer_screenshots <output folder> <bundle path> <large add-on>
// (in the language of the locale, as the program speaks it)
// The "Installer Item" folder to show stands beside the bundle path; the
// large add-on is one of its add-ons, large enough for its copy to be seen.
#include "app_delegate.h"
#include "installer_translation.h"
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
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
    for (QWidget* window : windows) {
        area |= window->frameGeometry();
    }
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
        if (box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

void press(QWidget* window, const char* name) {
    if (auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name))) {
        button->click();
    }
    QTest::qWait(100);
}

// Runs the event loop until the copy of the add-on name is at least a
// quarter done; false when the pass got past it first.
bool waitForCopy(VESKAInstallerAppDelegate& delegate, const QString& name) {
    auto* label = delegate.window->findChild<QLabel*>(QStringLiteral("copyNameLabel"));
    while (delegate.session.passRunning()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const copyProgress* progress = delegate.session.copyInHand();
        if (!progress || !label || !label->text().contains(name)) {
            continue;
        }
        const long long total = progress->total;
        if (total > 0 && progress->copied * 4 >= total) {
            return true;
        }
    }
    return false;
}

// Saves the window with the sheet on it, its details open when asked, then
// presses the sheet's default button; false, saying what is missing, when
// no sheet is shown.
bool shootSheet(QWidget* window, const QString& path, const char* missing,
                bool withDetails = false) {
    QMessageBox* sheet = openSheet(window);
    if (!sheet) {
        std::fprintf(stderr, "%s\n", missing);
        return false;
    }
    for (QAbstractButton* button : sheet->buttons()) {
        // QMessageBox's own button, the one not named by the sheet host.
        if (withDetails && button->objectName().isEmpty()) {
            button->click();
        }
    }
    const bool saved = shoot({window, sheet}, path);
    sheet->findChild<QPushButton*>("defaultButton")->click();
    QTest::qWait(100);
    return saved;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // As the program loads them: the window speaks the locale's language.
    const installedTranslations translations;
    if (argc != 4) {
        std::fprintf(stderr, "usage: installer_screenshots <output folder> <bundle path> "
                             "<large add-on>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString large = QString::fromLocal8Bit(argv[3]);
    desktopServices services;
    services.setBundlePath(QString::fromLocal8Bit(argv[2]));

    VESKAInstallerAppDelegate delegate(services);
    delegate.listCntl->getInstallerItem();
    QWidget* window = delegate.window;
    window->resize(600, 480);
    window->move(20, 20);
    window->show();
    delegate.applicationDidFinishLaunching();
    if (!QTest::qWaitForWindowExposed(window)) {
        return 1;
    }

    bool saved = shoot({window}, out.filePath("page-0.png"));
    press(window, "nextButton");
    saved &= shoot({window}, out.filePath("page-1.png"));
    press(window, "nextButton");
    saved &= shoot({window}, out.filePath("page-2.png"));

    press(window, "optionButton");
    saved &= shoot({window, delegate.optionPanel}, out.filePath("option-sheet.png"));
    press(delegate.optionPanel, "cancelButton");

    // The installed copy of one add-on is newer: the pass asks first, and
    // is answered "Don't Replace".
    press(window, "instButton");
    saved &= shootSheet(window, out.filePath("replace-question.png"), "the pass asked nothing");
    if (waitForCopy(delegate, large)) {
        saved &= shoot({window}, out.filePath("progress.png"));
    } else {
        std::fprintf(stderr, "the large add-on was copied before it could be seen\n");
        saved = false;
    }
    while (delegate.session.passRunning()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QTest::qWait(100);
    saved &=
        shootSheet(window, out.filePath("finished.png"), "the pass showed no end notice", true);

    // What the install pass put into the destination folder, as the
    // uninstall page lists it, and the notice of its uninstall.
    press(window, "prevButton");
    press(window, "prevButton");
    if (auto* row = window->findChild<QAbstractButton*>("uninstallRow")) {
        row->click();
    }
    press(window, "nextButton");
    saved &= shoot({window}, out.filePath("uninstall-list.png"));
    press(window, "nextButton");
    press(window, "instButton");
    saved &= shootSheet(window, out.filePath("uninstalled.png"), "the uninstall showed no notice");
    return saved ? 0 : 1;
}
