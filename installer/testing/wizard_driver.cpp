// The window tests' common ground: the item folder, the launch, the clicks.
#include "wizard_driver.h"
#include "enable_flag.h"
#include "test_main.h"
#include "test_support.h"
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

// Drives the real wizard window as a user would, with mouse clicks on controls found by name.
// setUpWizard lays out the item folder and services, launch builds the delegate over them and
// shows the window, and tearDownWizard takes it all down in the reverse order. Between them,
// click, goToPage and answerSheet act and then call settle, so that a test sees the state after
// queued handlers and deletions have run. The copy thread's work needs waitForPassEnd instead.
void clickRow(QAbstractButton* row) {
    QVERIFY(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(8, row->height() / 2));
}

void settle() {
    // Repeated because a handler or a deletion may queue further events.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        // Deferred deletions are sent by type, since Qt can hold them back when they were posted
        // outside a running event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void wizardDriver::setUpWizard() {
    // HOME itself is made once, in main; each test starts with it empty.
    QDir(testHome() + "/Library").removeRecursively();
    QDir(testHome() + "/.local").removeRecursively();
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    // The bundle stands beside its "Installer Item" folder.
    itemFolder = root->filePath("Installer Item");
    // Two strings, each after its length byte: 5 for "VESKA" and 13 (0x0d) for "VESKA:Add-ons".
    // destination() spells out the folder that the second one leads to, so the two must change
    // together.
    writeFile(itemFolder + "/_pref", QByteArray("\x05VESKA\x0dVESKA:Add-ons"));
    writeFile(itemFolder + "/alpha", "alpha 2");
    writeFile(itemFolder + "/beta", "beta 2");
    writeFile(itemFolder + "/Sub/gamma", "gamma 2");
    writeFile(itemFolder + "/.hidden", "not an add-on");
    useServices(std::make_unique<desktopServices>());
}

void wizardDriver::useServices(std::unique_ptr<desktopServices> own) {
    services = std::move(own);
    // Needs root, so setUpWizard comes first. launch must come later, as the delegate is built on
    // the services held at that moment.
    services->setBundlePath(root->filePath("VESKAInstaller"));
}

void wizardDriver::tearDownWizard() {
    // The spy goes before the delegate it watches, and settle then lets pending deletions finish
    // before the windows are counted.
    terminated.reset();
    delegate.reset();
    settle();
    // Every window of a test belongs to its delegate and goes with it.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    // Kept until now because the delegate's session was built on these services.
    services.reset();
    // By descriptors: QTemporaryDir cannot remove names that are not UTF-8.
    removeTree(root->path());
    root.reset();
}

void wizardDriver::launch() {
    delegate = std::make_unique<VESKAInstallerAppDelegate>(*services);
    terminated = std::make_unique<QSignalSpy>(delegate.get(),
                                              &VESKAInstallerAppDelegate::terminateRequested);
    delegate->listCntl->getInstallerItem();
    delegate->window->show();
    delegate->applicationDidFinishLaunching();
    QVERIFY(QTest::qWaitForWindowExposed(delegate->window));
    // Mnemonics and Return reach the active window only.
    delegate->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(delegate->window));
}

void wizardDriver::click(const char* name) {
    auto* button = control<QAbstractButton>(name);
    QVERIFY2(button->isVisible() && button->isEnabled(), name);
    if (qobject_cast<QRadioButton*>(button)) {
        clickRow(button);
    } else {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    settle();
}

void wizardDriver::chooseKind(int row) {
    QCOMPARE(control<QStackedWidget>("tabPanel")->currentIndex(), 0);
    click(row == 0 ? "installRow" : "uninstallRow");
}

void wizardDriver::goToPage(int page) {
    // Goes forward only, through the real button, so that each page on the way is set up by
    // pageMove. A page before the current one clicks nothing and fails the comparison.
    while (delegate->pageNo < page) {
        click("nextButton");
    }
    QCOMPARE(control<QStackedWidget>("tabPanel")->currentIndex(), page);
}

QMessageBox* wizardDriver::openSheet() const {
    const auto boxes = delegate->window->findChildren<QMessageBox*>("alertSheet");
    for (QMessageBox* box : boxes) {
        // An answered box may remain a child of the window until it is deleted, so being found is
        // not enough.
        if (box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

void wizardDriver::answerSheet(const char* buttonName) {
    QMessageBox* box = openSheet();
    QVERIFY(box);
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    auto* button = box->findChild<QPushButton*>(QString::fromLatin1(buttonName));
    QVERIFY2(button, buttonName);
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

void wizardDriver::waitForPassEnd() {
    // A pass that waits for an answer still counts as running: answer its sheets first, or this
    // fails after a minute.
    QVERIFY(runEventsUntilOtherThread([this] { return !delegate->session.passRunning(); }));
    settle();
}

QString wizardDriver::destination() const {
    return testHome() + "/Library/Application Support/VESKA/Add-ons/";
}

QStringList wizardDriver::tickedNames() const {
    QStringList names;
    for (qint64 i = 0; i < delegate->listCntl->getAddonCount(); ++i) {
        if (isTicked(delegate->listCntl->getAddonEnbl(i))) {
            names << delegate->listCntl->getAddonName(i);
        }
    }
    return names;
}
