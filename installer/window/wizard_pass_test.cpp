// Drives a pass through the real window under the offscreen platform: the
// plan on the last page, the progress of a copy held up on purpose while
// the window goes on answering, the end notice's account, and quitting in
// the middle of a copy or of an uninstall.
#include "pass_lock.h"
#include "pass_plan.h"
#include "pass_report.h"
#include "test_main.h"
#include "test_support.h"
#include "wizard_driver.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>

namespace {

const QDateTime offered(QDate(2024, 2, 3), QTime(4, 5));

// Real services whose copy of one add-on is held up on the copy thread: it
// says that it has gone half of its way, then waits until the test lets it
// go on, or the pass is stopped, and then copies for real; and whose move of
// that add-on to the Trash is held up likewise.
class heldCopyServices : public desktopServices {
public:
    replaceOutcome replaceWithCopy(const QString& source, const QString& target, QString* reason,
                                   copyProgress* progress) override {
        if (progress && target.endsWith('/' + heldName)) {
            progress->total = heldBytes;
            progress->copied = heldBytes / 2;
            holding = true;
            while (!released && !progress->cancelled) {
                QThread::msleep(1);
            }
        }
        return desktopServices::replaceWithCopy(source, target, reason, progress);
    }
    // The move of the add-on heldName to the Trash waits until the test lets
    // it go on: a move, once begun, is never cut short.
    bool moveToTrash(const QString& path, QString* reason) override {
        if (path.endsWith('/' + heldName)) {
            holding = true;
            while (!released) {
                QThread::msleep(1);
            }
        }
        return desktopServices::moveToTrash(path, reason);
    }

    QString heldName;
    static constexpr long long heldBytes = 64LL << 20;
    std::atomic<bool> holding{false};
    std::atomic<bool> released{false};
};

// Counts the paints of a widget.
class paintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class wizardPassTest : public QObject, protected wizardDriver {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void planFollowsTicksKindAndPolicy();
    void windowAnswersDuringASlowCopy();
    void quitDuringACopy_data();
    void quitDuringACopy();
    void quitDuringAnUninstall_data();
    void quitDuringAnUninstall();
    void planSaysFolderAndFailure();
    void waitsForAnotherPass_data();
    void waitsForAnotherPass();

private:
    // The plan list as "name: action" lines.
    QStringList planRows() const;
    // Chooses replace policy row on the option sheet and presses OK.
    void choosePolicy(const char* row);
    // Puts in held copy services that hold the add-on name.
    heldCopyServices* holdCopyOf(const QString& name);

    heldCopyServices* held = nullptr;
};

void wizardPassTest::init() {
    setUpWizard();
    for (const char* name : {"alpha", "beta", "Sub/gamma"}) {
        setFileDate(itemFolder + '/' + name, offered);
    }
}

void wizardPassTest::cleanup() {
    if (held) {
        held->released = true;
    }
    held = nullptr;
    tearDownWizard();
}

QStringList wizardPassTest::planRows() const {
    auto* list = control<QTreeWidget>("planList");
    QStringList rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        rows << list->topLevelItem(row)->text(0) + ": " + list->topLevelItem(row)->text(1);
    }
    return rows;
}

void wizardPassTest::choosePolicy(const char* row) {
    click("optionButton");
    clickRow(delegate->optionPanel->findChild<QRadioButton*>(row));
    QTest::mouseClick(delegate->optionPanel->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    settle();
}

heldCopyServices* wizardPassTest::holdCopyOf(const QString& name) {
    auto own = std::make_unique<heldCopyServices>();
    own->heldName = name;
    held = own.get();
    useServices(std::move(own));
    return held;
}

// Shows that the last page lists what the pass would do with each ticked
// add-on, counts on top, and follows each change of the policy, the ticks
// and the kind; that it is the plan of the core; and that the pass then
// does what it said.
void wizardPassTest::planFollowsTicksKindAndPolicy() {
    writeFile(destination() + "alpha", "alpha 1, newer");
    setFileDate(destination() + "alpha", offered.addDays(1));
    writeFile(destination() + "beta", "beta 1, older");
    setFileDate(destination() + "beta", offered.addDays(-1));
    launch();
    goToPage(2);
    QCOMPARE(control<QLabel>("planCounts")->text(),
             "To install: 1, to replace: 1, to keep: 0, to ask: 1.");
    QCOMPARE(planRows(), QStringList({"Sub/gamma: Install (new)", "alpha: Ask", "beta: Replace"}));
    QStringList fromCore;
    for (const planEntry& entry : delegate->session.planInstall().entries) {
        fromCore << entry.name + ": " + passReport::actionName(entry.action);
    }
    QCOMPARE(planRows(), fromCore);

    choosePolicy("keepNewerRow");
    QCOMPARE(planRows(), QStringList({"Sub/gamma: Install (new)", "alpha: Keep", "beta: Replace"}));
    QCOMPARE(control<QLabel>("planCounts")->text(),
             "To install: 1, to replace: 1, to keep: 1, to ask: 0.");
    delegate->listCntl->setAddonEnbl(0, "0");
    settle();
    QCOMPARE(planRows(), QStringList({"alpha: Keep", "beta: Replace"}));
    QCOMPARE(control<QLabel>("planCounts")->text(),
             "To install: 0, to replace: 1, to keep: 1, to ask: 0.");
    // Ticked again, and the others changed in one go: each row in its place.
    delegate->listCntl->setAddonEnbl(0, "1");
    delegate->listCntl->setAddonEnbl(2, "0");
    settle();
    QCOMPARE(planRows(), QStringList({"Sub/gamma: Install (new)", "alpha: Keep"}));
    delegate->listCntl->setAddonEnbl(2, "1");
    delegate->listCntl->setAddonEnbl(0, "0");
    settle();
    QCOMPARE(planRows(), QStringList({"alpha: Keep", "beta: Replace"}));

    click("prevButton");
    click("prevButton");
    chooseKind(1);
    goToPage(2);
    QCOMPARE(control<QLabel>("planCounts")->text(), "To move to the Trash: 2.");
    QCOMPARE(planRows(), QStringList({"alpha: Move to the Trash", "beta: Move to the Trash"}));

    click("prevButton");
    click("prevButton");
    chooseKind(0);
    goToPage(2);
    QCOMPARE(planRows(), QStringList({"Sub/gamma: Install (new)", "alpha: Keep", "beta: Replace"}));
    click("instButton");
    waitForPassEnd();
    QMessageBox* notice = openSheet();
    QVERIFY(notice);
    QCOMPARE(notice->informativeText(), "Push Done Button to Terminate This Application.\n\n"
                                        "Installed: 1, replaced: 1, kept: 1, failed: 0.");
    QCOMPARE(notice->detailedText(), "Installed:\n  Sub/gamma\nReplaced:\n  beta\nKept:\n  alpha");
    QCOMPARE(readFile(destination() + "alpha"), "alpha 1, newer");
    QCOMPARE(readFile(destination() + "beta"), "beta 2");
    // Afterwards the plan is that of a next press: the kept one is unticked.
    QCOMPARE(planRows(), QStringList({"Sub/gamma: Replace", "beta: Replace"}));
    answerSheet("defaultButton");
}

// Shows that while a copy is held up on the copy thread the window's own
// thread goes on: a timer fires, the progress bars are painted with the add-on
// in hand, its place among the add-ons and its bytes; nothing that could
// start a second pass takes input; and that the pass ends as usual once the
// copy goes on.
void wizardPassTest::windowAnswersDuringASlowCopy() {
    holdCopyOf("beta");
    launch();
    goToPage(2);
    auto* bytes = control<QProgressBar>("byteProgressBar");
    paintCounter painted;
    bytes->installEventFilter(&painted);
    click("instButton");
    QVERIFY(runEventsUntilOtherThread([this] { return held->holding.load(); }));

    bool fired = false;
    QTimer::singleShot(10, [&fired] { fired = true; });
    QTRY_VERIFY(fired);
    QTRY_VERIFY(bytes->isVisible());
    QTRY_VERIFY(painted.paints > 0);
    QVERIFY(control<QWidget>("progressPanel")->isVisible());
    QCOMPARE(control<QLabel>("copyNameLabel")->text(), "Copying \"beta\"…");
    QCOMPARE(control<QProgressBar>("addonProgressBar")->text(), "2 of 3 add-on(s)");
    QCOMPARE(bytes->value(), 500);
    QCOMPARE(bytes->text(), "32.00 MiB of 64.00 MiB");
    for (const char* name : {"instButton", "optionButton", "prevButton", "nextButton"}) {
        QVERIFY2(!control<QPushButton>(name)->isEnabled(), name);
    }
    QVERIFY(control<QPushButton>("doneButton")->isEnabled());
    // Return, which presses the next button where no other takes it.
    control<QWidget>("planList")->setFocus();
    QTest::keyClick(control<QWidget>("planList"), Qt::Key_Return);
    settle();
    QVERIFY(!openSheet());
    QVERIFY(delegate->session.passRunning());
    QVERIFY(!delegate->session.finFlg);

    held->released = true;
    waitForPassEnd();
    QVERIFY(delegate->session.finFlg);
    QCOMPARE(openSheet()->informativeText(), "Push Done Button to Terminate This Application.\n\n"
                                             "Installed: 3, replaced: 0, kept: 0, failed: 0.");
    QCOMPARE(readFile(destination() + "beta"), "beta 2");
    QVERIFY(!control<QWidget>("progressPanel")->isVisible());
    answerSheet("defaultButton");
    for (const char* name : {"instButton", "optionButton", "prevButton"}) {
        QVERIFY2(control<QPushButton>(name)->isEnabled(), name);
    }
}

void wizardPassTest::quitDuringACopy_data() {
    QTest::addColumn<QString>("how"); // done, close
    QTest::addColumn<bool>("quit");   // the answer: Quit, or Cancel

    // clang-format off
    QTest::newRow("Done, Quit")   << "done"  << true;
    QTest::newRow("close, Quit")  << "close" << true;
    QTest::newRow("Done, Cancel") << "done"  << false;
    // clang-format on
}

// Shows that Done and closing the window during a copy ask the quit
// question. Quit cancels the copy in hand, which leaves the installed
// add-on whole and nothing beside it, begins no other copy and ends the
// application once the copy thread is back. Cancel lets the pass go on; its
// end notice waits until the question is answered.
void wizardPassTest::quitDuringACopy() {
    QFETCH(QString, how);
    QFETCH(bool, quit);
    // List order: Sub/gamma, alpha (held), beta.
    for (const char* name : {"alpha", "beta"}) {
        writeFile(destination() + name, "installed");
        setFileDate(destination() + name, offered.addDays(-1));
    }
    holdCopyOf("alpha");
    launch();
    goToPage(2);
    click("instButton");
    QVERIFY(runEventsUntilOtherThread([this] { return held->holding.load(); }));
    if (how == "done") {
        click("doneButton");
    } else {
        QVERIFY(!delegate->window->close());
    }
    QVERIFY(openSheet());
    QCOMPARE(openSheet()->text(), "Application did not finish. really quit?");

    if (quit) {
        answerSheet("defaultButton");
        QVERIFY(!delegate->window->isVisible());
        QVERIFY(runEventsUntilOtherThread([this] { return terminated->size() == 1; }));
        QVERIFY(!delegate->session.passRunning());
        QVERIFY(!delegate->session.finFlg);
        QCOMPARE(readFile(destination() + "alpha"), "installed");
        QCOMPARE(readFile(destination() + "beta"), "installed");
        QCOMPARE(readFile(destination() + "Sub/gamma"), "gamma 2");
        QCOMPARE(folderEntries(destination()), QStringList({"Sub", "alpha", "beta"}));
        QVERIFY(!openSheet());
        return;
    }
    held->released = true;
    QVERIFY(runEventsUntilOtherThread([this] { return delegate->session.finFlg; }));
    settle();
    QCOMPARE(openSheet()->text(), "Application did not finish. really quit?");
    answerSheet("otherButton");
    QCOMPARE(terminated->size(), 0);
    QVERIFY(openSheet());
    QCOMPARE(openSheet()->text(), "Execution Finished.");
    QCOMPARE(readFile(destination() + "beta"), "beta 2");
    answerSheet("defaultButton");
    QVERIFY(!openSheet());
}

void wizardPassTest::quitDuringAnUninstall_data() {
    QTest::addColumn<bool>("quit"); // the answer: Quit, or Cancel

    QTest::newRow("Quit") << true;
    QTest::newRow("Cancel") << false;
}

// Shows that the uninstall pass moves its files on the copy thread: while
// one is held up there the window shows it and its place among the add-ons,
// and Done asks the quit question. Quit lets the file in hand go to the
// Trash, moves no other, shows no notice and ends the application once the
// thread is back; what went stays in the Trash. Cancel lets the pass go on
// to its notice.
void wizardPassTest::quitDuringAnUninstall() {
    QFETCH(bool, quit);
    // List order: Sub/gamma, alpha (held), beta.
    for (const char* name : {"Sub/gamma", "alpha", "beta"}) {
        writeFile(destination() + name, "installed");
    }
    holdCopyOf("alpha");
    launch();
    chooseKind(1);
    goToPage(2);
    click("instButton");
    QVERIFY(runEventsUntilOtherThread([this] { return held->holding.load(); }));
    QVERIFY(delegate->session.passRunning());
    QTRY_COMPARE(control<QLabel>("copyNameLabel")->text(), "Moving \"alpha\" to the Trash…");
    QCOMPARE(control<QProgressBar>("addonProgressBar")->text(), "1 of 3 add-on(s)");
    QVERIFY(control<QWidget>("addonProgressBar")->isVisible());
    for (const char* name : {"instButton", "optionButton", "prevButton", "nextButton"}) {
        QVERIFY2(!control<QPushButton>(name)->isEnabled(), name);
    }
    click("doneButton");
    QCOMPARE(openSheet()->text(), "Application did not finish. really quit?");
    const QString trash = testHome() + "/.local/share/Trash/files/";

    if (quit) {
        answerSheet("defaultButton");
        QVERIFY(!delegate->window->isVisible());
        // The file in hand is not left halfway: the application waits for it.
        settle();
        QCOMPARE(terminated->size(), 0);
        held->released = true;
        QVERIFY(runEventsUntilOtherThread([this] { return terminated->size() == 1; }));
        QVERIFY(!delegate->session.passRunning());
        QVERIFY(!delegate->session.finFlg);
        QCOMPARE(folderEntries(trash), QStringList({"alpha", "gamma"}));
        QCOMPARE(folderEntries(destination()), QStringList({"Sub", "beta"}));
        QCOMPARE(delegate->session.account.count(addonOutcome::trashed), 2);
        QVERIFY(!openSheet());
        return;
    }
    answerSheet("otherButton");
    held->released = true;
    waitForPassEnd();
    QVERIFY(delegate->session.finFlg);
    QCOMPARE(terminated->size(), 0);
    QCOMPARE(openSheet()->informativeText(), "Push Done Button to Terminate This Application.\n\n"
                                             "3 add-on(s) were moved to the Trash.");
    QCOMPARE(folderEntries(trash), QStringList({"alpha", "beta", "gamma"}));
    QVERIFY(!control<QWidget>("progressPanel")->isVisible());
    answerSheet("defaultButton");
}

// Shows that the plan says which folder goes to the Trash and which add-on
// will fail, and why, as the pass then does.
void wizardPassTest::planSaysFolderAndFailure() {
    writeFile(destination() + "alpha/notes", "the user's");
    setFileDate(destination() + "alpha", offered.addDays(-1));
    writeFile(destination() + "Sub", "a file where the folder goes");
    launch();
    goToPage(2);
    QCOMPARE(planRows(),
             QStringList({"Sub/gamma: Fails: its folder \"Sub\" is not a folder.",
                          "alpha: Replace; the folder goes to the Trash", "beta: Install (new)"}));
    QCOMPARE(control<QLabel>("planCounts")->text(),
             "To install: 1, to replace: 1, to keep: 0, to ask: 0. 1 will fail.");
    click("instButton");
    waitForPassEnd();
    QMessageBox* notice = openSheet();
    QVERIFY(notice);
    QCOMPARE(notice->informativeText(),
             "Push Done Button to Terminate This Application.\n\n"
             "Installed: 1, replaced: 1, kept: 0, failed: 1. 1 folder(s) in the way were moved to "
             "the Trash.\nCould not install \"Sub/gamma\": its folder \"Sub\" is not a folder.");
    QCOMPARE(readFile(testHome() + "/.local/share/Trash/files/alpha/notes"), "the user's");
    answerSheet("defaultButton");
}

void wizardPassTest::waitsForAnotherPass_data() {
    QTest::addColumn<bool>("quit"); // Done and Quit while it waits, or let it go on

    QTest::newRow("goes on") << false;
    QTest::newRow("quit") << true;
}

// Shows that while another pass holds the destination folder the last page
// says that this one waits, with nothing but Done taking input and nothing
// changed; that it goes on once the folder is free; and that Done and Quit
// end it while it waits, with nothing changed.
void wizardPassTest::waitsForAnotherPass() {
    QFETCH(bool, quit);
    QVERIFY(QDir().mkpath(destination()));
    passLock other;
    QCOMPARE(other.tryTake(destination()), passLock::result::taken);
    launch();
    goToPage(2);
    click("instButton");
    QVERIFY(control<QWidget>("progressPanel")->isVisible());
    QCOMPARE(control<QLabel>("copyNameLabel")->text(),
             "Waiting for another pass on the destination folder to end…");
    QVERIFY(!control<QWidget>("addonProgressBar")->isVisible());
    for (const char* name : {"instButton", "optionButton", "prevButton", "nextButton"}) {
        QVERIFY2(!control<QPushButton>(name)->isEnabled(), name);
    }
    QVERIFY(control<QPushButton>("doneButton")->isEnabled());
    QTest::qWait(250);
    QCOMPARE(folderEntries(destination()), QStringList());
    if (quit) {
        click("doneButton");
        QCOMPARE(openSheet()->text(), "Application did not finish. really quit?");
        answerSheet("defaultButton");
        QVERIFY(runEventsUntilOtherThread([this] { return terminated->size() == 1; }));
        QVERIFY(!delegate->session.passRunning());
        QVERIFY(!delegate->session.finFlg);
        other.release();
        QTest::qWait(250);
        QCOMPARE(folderEntries(destination()), QStringList());
        return;
    }
    other.release();
    waitForPassEnd();
    QVERIFY(delegate->session.finFlg);
    QCOMPARE(openSheet()->text(), "Execution Finished.");
    QCOMPARE(folderEntries(destination()), QStringList({"Sub", "alpha", "beta"}));
    answerSheet("defaultButton");
}

INSTALLER_QTEST_MAIN(wizardPassTest)

#include "wizard_pass_test.moc"
