// Drives the real wizard window under the offscreen platform: pages, the
// option sheet, the passes with their sheets, quitting and the translation.
#include "installer_translation.h"
#include "path_field.h"
#include "test_main.h"
#include "test_support.h"
#include "wizard_driver.h"
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>

namespace {

// The English texts of the message codes, as the window shows them.
const QString textA = "If it may, please push \"next\" button.\n"
                      "Installation does not start yet, if pushing the button.";
const QString textB = "Verify that the necessary item is checked.\n"
                      "If it may, please push \"next\" button.\n"
                      "Installation does not start yet, if pushing the button.";
const QString textC = "Verify that the necessary item is checked.\n"
                      "If it may, please push \"next\" button.\n"
                      "Uninstallation does not start yet, if pushing the button.";
const QString textD = "When the \"Install\" button is pushed, installation starts.\n\n"
                      "To discontinue installation, push \"Done\" button under the left.";
const QString textE = "When the \"Uninstall\" button is pushed, uninstallation starts.\n\n"
                      "To discontinue uninstallation, push \"Done\" button under the left.";

} // namespace

class wizardTest : public QObject, protected wizardDriver {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void launchState();
    void pages_data();
    void pages();
    void keyboardMovesPages();
    void kindSwitchRefillsList();
    void kindToggledByAssistiveTool();
    void sameKindKeepsTicks();
    void optionSheet_data();
    void optionSheet();
    void replaceQuestion_data();
    void replaceQuestion();
    void uninstallThroughWindow();
    void quitQuestion_data();
    void quitQuestion();
    void quitAfterPass_data();
    void quitAfterPass();
    void manyFailuresFitTheScreen();
    void unlistedFilesAreCounted();
    void unusableSettingsFile();
    void longDestinationIsElided();
    void englishPluralForms();
    void unusableHomeFolder();
    void translation_data();
    void translation();
    void tabLeavesTheList();
};

void wizardTest::init() {
    setUpWizard();
}

void wizardTest::cleanup() {
    tearDownWizard();
}

// Shows that the launch step leaves page 0 with its buttons and text, the
// policy askNewer, the destination folder shown and the list filled.
void wizardTest::launchState() {
    launch();
    QCOMPARE(delegate->pageNo, 0);
    QCOMPARE(control<QStackedWidget>("tabPanel")->currentIndex(), 0);
    QCOMPARE(control<QStackedWidget>("tabPanel")->count(), 3);
    QCOMPARE(control<QStackedWidget>("tabPlace")->count(), 2);
    QVERIFY(!control<QPushButton>("prevButton")->isEnabled());
    QVERIFY(control<QPushButton>("nextButton")->isEnabled());
    QCOMPARE(control<QLabel>("messageSpace")->text(), textA);
    QCOMPARE(delegate->session.instKind, 4);
    QVERIFY(!delegate->session.finFlg);
    QCOMPARE(delegate->session.destFullPath, destination());
    QCOMPARE(control<pathField>("destPathField")->path(), destination());
    QCOMPARE(control<pathField>("destPathField")->accessibleDescription(), destination());
    QVERIFY(!control<QLabel>("prefProblemLine")->isVisible());
    QVERIFY(control<QRadioButton>("installRow")->isChecked());
    QCOMPARE(tickedNames(), QStringList({"Sub/gamma", "alpha", "beta"}));
    auto* table = control<QTableView>("listTable");
    QCOMPARE(table->model(), delegate->listCntl);
    QCOMPARE(table->model()->headerData(0, Qt::Horizontal).toString(), "addonName");
    QVERIFY(!table->accessibleName().isEmpty());
    QVERIFY(!control<QLineEdit>("destPathField")->accessibleName().isEmpty());
    QVERIFY(!control<QLabel>("prefProblemLine")->accessibleName().isEmpty());
    // The icon is drawn from the shipped SVG: not blank.
    const QImage icon = delegate->window->windowIcon().pixmap(32, 32).toImage();
    QVERIFY(!icon.isNull());
    int drawn = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            drawn += qAlpha(icon.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    QVERIFY2(drawn > 100, qPrintable(QString::number(drawn)));
    QVERIFY(!control<QLabel>("messageSpace")->accessibleName().isEmpty());
    QVERIFY(!control<QLabel>("noticeSpace")->accessibleName().isEmpty());
}

void wizardTest::pages_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("moves"); // n: next, b: back
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("prevEnabled");
    QTest::addColumn<bool>("nextEnabled");
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("title");

    // The start button keeps the form's title until page 2 sets one. Back
    // from page 2, the guidance returns and the notice keeps its text.
    // clang-format off
    QTest::newRow("install, page 0")      << 0 << ""     << 0 << false << true  << 0 << textA << ""    << "Install";
    QTest::newRow("install, page 1")      << 0 << "n"    << 1 << true  << true  << 0 << textB << ""    << "Install";
    QTest::newRow("install, page 2")      << 0 << "nn"   << 2 << true  << false << 0 << ""    << textD << "Install";
    QTest::newRow("install, back to 1")   << 0 << "nnb"  << 1 << true  << true  << 0 << textB << textD << "Install";
    QTest::newRow("install, back to 0")   << 0 << "nnbb" << 0 << false << true  << 0 << textA << textD << "Install";
    QTest::newRow("uninstall, page 0")    << 1 << ""     << 0 << false << true  << 0 << textA << ""    << "Install";
    QTest::newRow("uninstall, page 1")    << 1 << "n"    << 1 << true  << true  << 1 << textC << ""    << "Install";
    QTest::newRow("uninstall, page 2")    << 1 << "nn"   << 2 << true  << false << 1 << ""    << textE << "Uninstall";
    QTest::newRow("uninstall, back to 1") << 1 << "nnb"  << 1 << true  << true  << 1 << textC << textE << "Uninstall";
    // clang-format on
}

// Shows that next and back walk the three pages with the texts and button
// states of each, for either kind.
void wizardTest::pages() {
    QFETCH(int, kind);
    QFETCH(QString, moves);
    launch();
    chooseKind(kind);
    for (QChar move : moves) {
        click(move == 'n' ? "nextButton" : "prevButton");
    }

    QFETCH(int, page);
    QCOMPARE(delegate->pageNo, page);
    QCOMPARE(control<QStackedWidget>("tabPanel")->currentIndex(), page);
    QTEST(control<QPushButton>("prevButton")->isEnabled(), "prevEnabled");
    QTEST(control<QPushButton>("nextButton")->isEnabled(), "nextEnabled");
    QTEST(control<QStackedWidget>("tabPlace")->currentIndex(), "place");
    QTEST(control<QLabel>("messageSpace")->text(), "message");
    QTEST(control<QLabel>("noticeSpace")->text(), "notice");
    QTEST(control<QPushButton>("instButton")->text(), "title");
    if (page == 2) {
        QVERIFY(control<QPushButton>("instButton")->isEnabled());
    }
}

// Shows that Return presses the next button, and that the mnemonics of the
// page buttons work, so the wizard can be walked without a mouse.
void wizardTest::keyboardMovesPages() {
    launch();
    control<QRadioButton>("installRow")->setFocus();
    QTest::keyClick(control<QRadioButton>("installRow"), Qt::Key_Return);
    settle();
    QCOMPARE(delegate->pageNo, 1);
    // A mnemonic presses its button with a short animation, then clicks.
    QTest::keyClick(delegate->window, Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(delegate->pageNo, 2);
    // The pages are no tabs: Ctrl+Tab does not skip the page buttons.
    QTest::keyClick(delegate->window, Qt::Key_Tab, Qt::ControlModifier);
    settle();
    QCOMPARE(control<QStackedWidget>("tabPanel")->currentIndex(), 2);
    // On the last page Return does not start a pass on its own.
    control<QPushButton>("optionButton")->clearFocus();
    QTest::keyClick(delegate->window, Qt::Key_Return);
    settle();
    QCOMPARE(delegate->pageNo, 2);
    QVERIFY(!openSheet());
    QVERIFY(!delegate->session.finFlg);
    QTest::keyClick(delegate->window, Qt::Key_B, Qt::AltModifier);
    QTRY_COMPARE(delegate->pageNo, 1);
}

// Shows that choosing uninstall lists the destination folder and choosing
// install again lists the installer item folder with every add-on ticked.
void wizardTest::kindSwitchRefillsList() {
    writeFile(destination() + "installed-one", "x");
    launch();
    delegate->listCntl->setAddonEnbl(0, "0");
    chooseKind(1);
    QCOMPARE(tickedNames(), QStringList({"installed-one"}));
    chooseKind(0);
    QCOMPARE(tickedNames(), QStringList({"Sub/gamma", "alpha", "beta"}));
    QDir(destination()).removeRecursively();
    chooseKind(1);
    QCOMPARE(delegate->listCntl->getAddonCount(), 0);
}

// Shows that the list follows the kind when a screen reader chooses it with
// the row's toggle action, which checks the row without a click.
void wizardTest::kindToggledByAssistiveTool() {
    writeFile(destination() + "installed-one", "x");
    launch();
    auto toggle = [this](const char* row) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(control<QWidget>(row));
        QVERIFY(button && button->actionInterface());
        QVERIFY(button->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
        button->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    toggle("uninstallRow");
    QCOMPARE(tickedNames(), QStringList({"installed-one"}));
    toggle("installRow");
    QCOMPARE(tickedNames(), QStringList({"Sub/gamma", "alpha", "beta"}));
}

// Shows that choosing the kind the list shows again reads its folder again
// and keeps what the user unticked, while another kind in between ticks
// everything again.
void wizardTest::sameKindKeepsTicks() {
    writeFile(destination() + "one", "x");
    writeFile(destination() + "two", "x");
    launch();
    delegate->listCntl->setAddonEnbl(1, "0");
    chooseKind(0);
    QCOMPARE(tickedNames(), QStringList({"Sub/gamma", "beta"}));
    chooseKind(1);
    delegate->listCntl->setAddonEnbl(0, "0");
    writeFile(destination() + "three", "x");
    chooseKind(1);
    QCOMPARE(delegate->listCntl->getAddonCount(), 3);
    QCOMPARE(tickedNames(), QStringList({"three", "two"}));
    chooseKind(0);
    chooseKind(1);
    QCOMPARE(tickedNames(), QStringList({"one", "three", "two"}));
}

void wizardTest::optionSheet_data() {
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("close"); // ok, cancel, escape, return, closeBox
    QTest::addColumn<qint64>("instKind");

    // clang-format off
    QTest::newRow("OK stores the row")       << "keepAllRow"    << "ok"       << qint64(1);
    QTest::newRow("Return is OK")            << "replaceAllRow" << "return"   << qint64(0);
    QTest::newRow("OK on the first row")     << "replaceAllRow" << "ok"       << qint64(0);
    QTest::newRow("OK on the middle row")    << "askAllRow"     << "ok"       << qint64(2);
    QTest::newRow("OK on the fourth row")    << "keepNewerRow"  << "ok"       << qint64(3);
    QTest::newRow("Cancel keeps the policy") << "keepAllRow"    << "cancel"   << qint64(4);
    QTest::newRow("Escape is Cancel")        << "askAllRow"     << "escape"   << qint64(4);
    QTest::newRow("closing is Cancel")       << "keepNewerRow"  << "closeBox" << qint64(4);
    // clang-format on
}

// Shows that the option sheet opens on the policy in force, and that only OK
// (code 128) takes the picked row; Cancel, Escape and closing end it with 129.
void wizardTest::optionSheet() {
    QFETCH(QString, pick);
    QFETCH(QString, close);
    launch();
    goToPage(2);
    QSignalSpy ended(delegate->optionPanel, &QDialog::finished);
    click("optionButton");
    QDialog* panel = delegate->optionPanel;
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->objectName(), "optionPanel");
    QCOMPARE(panel->windowModality(), Qt::WindowModal);
    auto* rows = panel->findChild<QButtonGroup*>("optionRows");
    QVERIFY(rows);
    QVERIFY(panel->findChild<QWidget*>("optionMatrix"));
    QCOMPARE(rows->buttons().size(), 5);
    QCOMPARE(rows->checkedId(), 4);
    QVERIFY(panel->findChild<QRadioButton*>("askNewerRow")->isChecked());

    clickRow(panel->findChild<QRadioButton*>(pick));
    if (close == "ok") {
        QTest::mouseClick(panel->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    } else if (close == "cancel") {
        QTest::mouseClick(panel->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    } else if (close == "escape") {
        QTest::keyClick(panel->findChild<QRadioButton*>(pick), Qt::Key_Escape);
    } else if (close == "return") {
        QTest::keyClick(panel->findChild<QRadioButton*>(pick), Qt::Key_Return);
    } else {
        panel->close();
    }
    settle();

    QVERIFY(!panel->isVisible());
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.at(0).at(0).toInt(), close == "ok" || close == "return" ? 128 : 129);
    QTEST(delegate->session.instKind, "instKind");
    // The next opening shows the policy now in force.
    click("optionButton");
    QCOMPARE(rows->checkedId(), delegate->session.instKind);
    QTest::mouseClick(panel->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
}

void wizardTest::replaceQuestion_data() {
    QTest::addColumn<QString>("answer"); // the button of the sheet, or a key
    QTest::addColumn<bool>("replaced");

    // clang-format off
    QTest::newRow("Replace")       << "otherButton"   << true;
    QTest::newRow("Don't Replace") << "defaultButton" << false;
    // clang-format on
}

// Shows that the replace question is asked on the window for a newer
// installed copy, holds the pass until it is answered, and that each answer
// has its effect; Escape answers nothing.
void wizardTest::replaceQuestion() {
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    const QDateTime installed(QDate(2024, 6, 7), QTime(8, 9));
    const QDateTime offered = installed.addDays(-30);
    writeFile(destination() + "alpha", "alpha 3, newer");
    setFileDate(destination() + "alpha", installed);
    setFileDate(itemFolder + "/alpha", offered);
    launch();
    goToPage(2);
    click("instButton");

    QMessageBox* box = openSheet();
    QVERIFY(box);
    QCOMPARE(box->text(), "Same name new version exists. Replace it?");
    // The message, then which add-on and its two dates, in the locale's
    // form, and which copy is newer.
    QCOMPARE(box->informativeText(), "If select replace, old one replace the new one.\n\n"
                                     "Add-on: alpha\n"
                                     "Installed copy dated: 7 Jun 2024 08:09:00\n"
                                     "Offered copy dated: 8 May 2024 08:09:00\n"
                                     "The installed copy is newer.");
    QCOMPARE(box->findChild<QPushButton*>("defaultButton")->text(), "Don't Replace");
    QCOMPARE(box->findChild<QPushButton*>("otherButton")->text(), "Replace");
    QVERIFY(!box->findChild<QPushButton*>("alternateButton"));
    QCOMPARE(box->defaultButton(), box->findChild<QPushButton*>("defaultButton"));
    QVERIFY(!box->escapeButton());
    // Nothing is copied while the question waits, and Escape does not answer it.
    QVERIFY(!QFile::exists(destination() + "beta"));
    QTest::keyClick(box, Qt::Key_Escape);
    settle();
    QCOMPARE(openSheet(), box);
    QVERIFY(!QFile::exists(destination() + "beta"));

    answerSheet(qPrintable(answer));
    waitForPassEnd();
    QMessageBox* notice = openSheet();
    QVERIFY(notice);
    QCOMPARE(notice->text(), "Execution Finished.");
    QVERIFY(delegate->session.finFlg);
    QCOMPARE(readFile(destination() + "alpha"), replaced ? "alpha 2" : "alpha 3, newer");
    QCOMPARE(readFile(destination() + "beta"), "beta 2");
    QCOMPARE(readFile(destination() + "Sub/gamma"), "gamma 2");
    const QModelIndex alphaRow = delegate->listCntl->index(1, 0);
    QCOMPARE(delegate->listCntl->data(alphaRow).toString(), "alpha");
    QCOMPARE(delegate->listCntl->data(alphaRow, Qt::CheckStateRole).value<Qt::CheckState>(),
             replaced ? Qt::Checked : Qt::Unchecked);
    answerSheet("defaultButton");
    QVERIFY(!openSheet());
}

// Shows that an uninstall chosen and started in the window moves the ticked
// installed add-ons to the Trash under HOME, leaves an unticked one and the
// subfolder, says how many went, and lists what is left.
void wizardTest::uninstallThroughWindow() {
    writeFile(destination() + "alpha", "a");
    writeFile(destination() + "say \"hi\"", "q");
    writeFile(destination() + "Sub/gamma", "g");
    launch();
    chooseKind(1);
    QCOMPARE(tickedNames(), QStringList({"Sub/gamma", "alpha", "say \"hi\""}));
    click("nextButton");

    // Untick "alpha" with a click on its check box, and tick and untick
    // "say \"hi\"" with the space bar.
    auto* table = control<QTableView>("listTable");
    const QModelIndex alphaRow = delegate->listCntl->index(1, 0);
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.rect = table->visualRect(alphaRow);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QRect box =
        table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, table);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, box.center());
    table->setFocus();
    table->setCurrentIndex(delegate->listCntl->index(2, 0));
    QTest::keyClick(table, Qt::Key_Space);
    QTest::keyClick(table, Qt::Key_Space);
    QCOMPARE(tickedNames(), QStringList({"Sub/gamma", "say \"hi\""}));

    click("nextButton");
    QCOMPARE(control<QPushButton>("instButton")->text(), "Uninstall");
    click("instButton");
    // The moves go on on the copy thread.
    waitForPassEnd();
    QVERIFY(delegate->session.finFlg);
    QMessageBox* notice = openSheet();
    QVERIFY(notice);
    QCOMPARE(notice->text(), "Execution Finished.");
    QCOMPARE(notice->informativeText(), "Push Done Button to Terminate This Application.\n\n"
                                        "2 add-on(s) were moved to the Trash.");
    QCOMPARE(notice->detailedText(), "Moved to the Trash:\n  Sub/gamma\n  say \"hi\"");
    QVERIFY(QFile::exists(destination() + "alpha"));
    QVERIFY(!QFile::exists(destination() + "say \"hi\""));
    QVERIFY(!QFile::exists(destination() + "Sub/gamma"));
    QVERIFY(QFileInfo(destination() + "Sub").isDir());
    const QString trash = testHome() + "/.local/share/Trash/files/";
    QCOMPARE(readFile(trash + "say \"hi\""), "q");
    QCOMPARE(readFile(trash + "gamma"), "g");
    // Read again, the list holds what is left, alpha still unticked as the
    // user left it, and the plan follows it.
    QCOMPARE(delegate->listCntl->getAddonCount(), 1);
    QCOMPARE(delegate->listCntl->getAddonName(0), "alpha");
    QCOMPARE(tickedNames(), QStringList());
    QCOMPARE(control<QLabel>("planCounts")->text(), "To move to the Trash: 0.");
    answerSheet("defaultButton");
    QVERIFY(!openSheet());
}

void wizardTest::quitQuestion_data() {
    QTest::addColumn<QString>("how");    // done, close
    QTest::addColumn<QString>("answer"); // the button of the sheet, or escape
    QTest::addColumn<bool>("quits");

    // clang-format off
    QTest::newRow("Done, Quit")    << "done"  << "defaultButton" << true;
    QTest::newRow("Done, Cancel")  << "done"  << "otherButton"   << false;
    QTest::newRow("Done, Escape")  << "done"  << "escape"        << false;
    QTest::newRow("close, Quit")   << "close" << "defaultButton" << true;
    QTest::newRow("close, Cancel") << "close" << "otherButton"   << false;
    // clang-format on
}

// Shows that before any pass has ended both ways of quitting ask on the
// window; Quit ends the application, Cancel and Escape leave the wizard as
// it was.
void wizardTest::quitQuestion() {
    QFETCH(QString, how);
    QFETCH(QString, answer);
    QFETCH(bool, quits);
    launch();
    click("nextButton");
    delegate->listCntl->setAddonEnbl(2, "0");
    delegate->session.instKind = keepAll;
    if (how == "done") {
        click("doneButton");
    } else {
        QVERIFY(!delegate->window->close());
    }

    QMessageBox* box = openSheet();
    QVERIFY(box);
    QCOMPARE(box->text(), "Application did not finish. really quit?");
    QCOMPARE(box->informativeText(), "If select quit, Application will finish.");
    QCOMPARE(box->findChild<QPushButton*>("defaultButton")->text(), "Quit");
    QCOMPARE(box->findChild<QPushButton*>("otherButton")->text(), "Cancel");
    QVERIFY(!box->findChild<QPushButton*>("alternateButton"));
    QCOMPARE(box->escapeButton(), box->findChild<QPushButton*>("otherButton"));
    QVERIFY(delegate->window->isVisible());
    QCOMPARE(terminated->size(), 0);
    if (answer == "escape") {
        QTest::keyClick(box, Qt::Key_Escape);
        settle();
    } else {
        answerSheet(qPrintable(answer));
    }

    QVERIFY(!openSheet());
    QCOMPARE(terminated->size(), quits ? 1 : 0);
    QCOMPARE(delegate->pageNo, 1);
    QCOMPARE(tickedNames(), QStringList({"Sub/gamma", "alpha"}));
    QCOMPARE(delegate->session.instKind, keepAll);
    if (quits) {
        return;
    }
    QVERIFY(delegate->window->isVisible());
    // Asked again the next time.
    click("doneButton");
    QVERIFY(openSheet());
    answerSheet("otherButton");
}

void wizardTest::quitAfterPass_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Done") << "done";
    QTest::newRow("close") << "close";
}

// Shows that once a pass has ended, Done and closing the window end the
// application without a question.
void wizardTest::quitAfterPass() {
    QFETCH(QString, how);
    launch();
    goToPage(2);
    click("instButton");
    waitForPassEnd();
    QCOMPARE(openSheet()->text(), "Execution Finished.");
    QCOMPARE(openSheet()->findChild<QPushButton*>("defaultButton")->text(), "OK");
    QCOMPARE(readFile(destination() + "alpha"), "alpha 2");
    answerSheet("defaultButton");
    QVERIFY(delegate->session.finFlg);
    QCOMPARE(terminated->size(), 0);

    if (how == "done") {
        click("doneButton");
    } else {
        QVERIFY(delegate->window->close());
    }
    QVERIFY(!openSheet());
    QCOMPARE(terminated->size(), 1);
}

// Shows that an end notice after many failures fits the screen with its OK
// button, naming ten of them, and holds all of them in its details.
void wizardTest::manyFailuresFitTheScreen() {
    for (int i = 0; i < 60; ++i) {
        writeFile(itemFolder + QString::asprintf("/Many/tool%02d", i), "tool");
    }
    writeFile(destination() + "Many", "a file where the add-ons' folder would go");
    launch();
    goToPage(2);
    click("instButton");
    waitForPassEnd();
    QMessageBox* notice = openSheet();
    QVERIFY(notice);
    QCOMPARE(notice->text(), "Execution Finished.");
    // The message, an empty line, the counts, ten failures and how many more.
    QCOMPARE(notice->informativeText().count('\n'), 13);
    QVERIFY(notice->informativeText().endsWith("\nAnd 50 more: see the details."));
    // Three add-ons installed under their heading, then the failures under theirs.
    QCOMPARE(notice->detailedText().split('\n').size(), 65);
    QVERIFY(notice->detailedText().endsWith(
        "Could not install \"Many/tool59\": its folder \"Many\" is not a folder."));
    auto* ok = notice->findChild<QPushButton*>("defaultButton");
    const QRect okOnScreen(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    QVERIFY2(notice->screen()->availableGeometry().contains(okOnScreen),
             qPrintable(QString("OK at %1,%2").arg(okOnScreen.x()).arg(okOnScreen.y())));
    answerSheet("defaultButton");
    QCOMPARE(readFile(destination() + "alpha"), "alpha 2");
}

// Shows that the list page says how many files could not be listed, by
// names that are not UTF-8, and says nothing when every file is listed.
void wizardTest::unlistedFilesAreCounted() {
    const QByteArray items = QFile::encodeName(itemFolder);
    writeRawFile(items + "/bad\xff", "x");
    QVERIFY(QDir().mkpath(itemFolder + "/Sub"));
    writeRawFile(items + "/Sub/\xfe\xfe", "x");
    QCOMPARE(mkdir(items + "/folder\xc0", 0755), 0);
    writeRawFile(items + "/folder\xc0/inside", "x");
    launch();
    click("nextButton");
    auto* line = control<QLabel>("unlistedLine");
    QVERIFY(line->isVisible());
    QCOMPARE(line->text(),
             "3 file(s) could not be listed: their names are not valid UTF-8 or are too long.");
    QCOMPARE(tickedNames(), QStringList({"Sub/gamma", "alpha", "beta"}));
    click("prevButton");
    chooseKind(1);
    click("nextButton");
    QVERIFY(!line->isVisible());
}

// Shows that without a usable settings file the reason is shown whole by the
// empty destination field from page 0 on, the start button stays disabled
// on page 2, whose plan line says why; that the uninstall list is empty,
// not the working folder's files; and that no pass runs even when started
// with the button disabled.
void wizardTest::unusableSettingsFile() {
    QVERIFY(QFile::remove(itemFolder + "/_pref"));
    const QString working = root->filePath("working");
    writeFile(working + "/etc/passwd", "not an add-on");
    writeFile(working + "/alpha", "not an add-on");
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(working));
    launch();
    QVERIFY(delegate->session.destFullPath.isEmpty());
    const QString why = delegate->session.prefProblemText;
    QCOMPARE(why, "The settings file \"_pref\" cannot be used: it cannot be read at any of its "
                  "three places.");
    QCOMPARE(control<pathField>("destPathField")->path(), "");
    auto* line = control<QLabel>("prefProblemLine");
    QVERIFY(line->isVisible());
    QVERIFY(line->wordWrap());
    QCOMPARE(line->text(), why);
    QCOMPARE(line->accessibleDescription(), why);
    goToPage(2);
    QVERIFY(!control<QPushButton>("instButton")->isEnabled());
    QCOMPARE(control<QLabel>("planCounts")->text(),
             "Nothing can be started, as there is no destination folder. " + why);
    QVERIFY(line->isVisible());
    click("prevButton");
    click("prevButton");
    chooseKind(1);
    QCOMPARE(delegate->listCntl->getAddonCount(), 0);
    goToPage(2);
    QVERIFY(!control<QPushButton>("instButton")->isEnabled());
    delegate->beginInstall(nullptr);
    click("prevButton");
    click("prevButton");
    chooseKind(0);
    delegate->beginInstall(nullptr);
    settle();
    QVERIFY(!openSheet());
    QVERIFY(!delegate->session.finFlg);
    QVERIFY(!QDir(testHome() + "/Library").exists());
    QCOMPARE(folderEntries(working), QStringList({"alpha", "etc"}));
    QCOMPARE(readFile(working + "/alpha"), "not an add-on");
    QVERIFY(QDir::setCurrent(previous));
}

// Shows that a destination path longer than its field is shown elided in
// the middle, its two ends kept, and whole in the tooltip, the accessible
// description and, while the field has the focus, the field itself.
void wizardTest::longDestinationIsElided() {
    const QByteArray subfolder = "Host:" + QByteArray(120, 'a') + ":Add-ons";
    writeFile(itemFolder + "/_pref", prefBytes("Host", subfolder));
    launch();
    auto* field = control<pathField>("destPathField");
    const QString whole = delegate->session.destFullPath;
    QVERIFY(whole.endsWith("/" + QString(120, 'a') + "/Add-ons/"));
    QCOMPARE(field->path(), whole);
    QCOMPARE(field->toolTip(), whole);
    QCOMPARE(field->accessibleDescription(), whole);
    const QString shown = field->text();
    QVERIFY2(shown.contains(QChar(0x2026)) && shown.size() < whole.size(), qPrintable(shown));
    QVERIFY2(shown.startsWith(whole.left(5)) && shown.endsWith("/Add-ons/"), qPrintable(shown));
    QVERIFY(field->fontMetrics().horizontalAdvance(shown) <= field->width());
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(field->text(), whole);
    control<QPushButton>("nextButton")->setFocus();
    QTRY_COMPARE(field->text(), shown);
    // A wider window shows more of the path.
    delegate->window->resize(delegate->window->width() + 300, delegate->window->height());
    QTRY_VERIFY(field->text().size() > shown.size());
}

// Shows that the English translation says one file in the singular and
// more in the plural, where the key says "file(s)".
void wizardTest::englishPluralForms() {
    QTranslator english;
    QVERIFY(loadInstallerTranslation(english, QLocale("en_US")));
    QCoreApplication::installTranslator(&english);
    const QByteArray items = QFile::encodeName(itemFolder);
    writeRawFile(items + "/bad\xff", "x");
    launch();
    click("nextButton");
    auto* line = control<QLabel>("unlistedLine");
    QCOMPARE(line->text(),
             "1 file could not be listed: its name is not valid UTF-8 or is too long.");
    writeRawFile(items + "/worse\xfe", "x");
    click("prevButton");
    chooseKind(1);
    chooseKind(0);
    click("nextButton");
    QCOMPARE(line->text(),
             "2 files could not be listed: their names are not valid UTF-8 or are too long.");
    QCoreApplication::removeTranslator(&english);
}

// Shows that an empty HOME leaves no destination folder: the field says why
// in one line and the start button stays disabled; nothing is made at the
// root.
void wizardTest::unusableHomeFolder() {
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", "");
    launch();
    qputenv("HOME", home);
    QVERIFY(delegate->session.destFullPath.isEmpty());
    QCOMPARE(control<pathField>("destPathField")->path(), "");
    QCOMPARE(control<QLabel>("prefProblemLine")->text(),
             "There is no destination folder: the home folder is unknown (HOME is empty or "
             "unset).");
    goToPage(2);
    QVERIFY(!control<QPushButton>("instButton")->isEnabled());
    delegate->beginInstall(nullptr);
    settle();
    QVERIFY(!openSheet());
    QVERIFY(!QFileInfo::exists("/Library/Application Support/VESKA"));
}

void wizardTest::translation_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("firstLine");

    QTest::addColumn<QString>("quit");

    const QString key = "If it may, please push \"next\" button.";
    const QString english = "When you are ready, press \"Next\".";
    // clang-format off
    QTest::newRow("Japanese")   << "ja_JP" << true  << "次へ(&N)" << "よろしければ「次へ」ボタンを押してください。" << "作業はまだ終わっていません。本当に終了しますか？";
    QTest::newRow("English")    << "en_US" << true  << "&Next"    << english << "The installer has not finished. Do you really want to quit?";
    QTest::newRow("British")    << "en_GB" << true  << "&Next"    << english << "The installer has not finished. Do you really want to quit?";
    QTest::newRow("C")          << "C"     << false << "&Next"    << key     << "Application did not finish. really quit?";
    QTest::newRow("German")     << "de_DE" << false << "&Next"    << key     << "Application did not finish. really quit?";
    // clang-format on
}

// Shows that a Japanese locale loads the Japanese translation into the whole
// window, sheets included, an English one the English, and any other locale
// keeps the keys.
void wizardTest::translation() {
    QFETCH(QString, locale);
    QTranslator translator;
    QTEST(loadInstallerTranslation(translator, QLocale(locale)), "loaded");
    QCoreApplication::installTranslator(&translator);
    launch();
    QTEST(control<QPushButton>("nextButton")->text(), "next");
    QTEST(control<QLabel>("messageSpace")->text().section('\n', 0, 0), "firstLine");
    click("doneButton");
    QTEST(openSheet()->text(), "quit");
    const QString quit = openSheet()->findChild<QPushButton*>("defaultButton")->text();
    QCOMPARE(quit == "Quit", locale != "ja_JP");
    // Escape presses the quit question's "Cancel" in either language.
    QTest::keyClick(openSheet(), Qt::Key_Escape);
    settle();
    QVERIFY(!openSheet());
    QCOMPARE(terminated->size(), 0);
    QCoreApplication::removeTranslator(&translator);
}

// Shows that Tab and Shift+Tab move the focus out of the add-on list, which
// a keyboard user could not leave otherwise, while the arrow keys move from
// row to row and Space ticks.
void wizardTest::tabLeavesTheList() {
    launch();
    click("nextButton");
    auto* table = control<QTableView>("listTable");
    table->setFocus();
    table->setCurrentIndex(delegate->listCntl->index(0, 0));
    QVERIFY(table->hasFocus());
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(table->currentIndex().row(), 1);
    QTest::keyClick(table, Qt::Key_Space);
    QCOMPARE(tickedNames(), QStringList({"Sub/gamma", "beta"}));

    QTest::keyClick(table, Qt::Key_Tab);
    QWidget* after = QApplication::focusWidget();
    QVERIFY(after && after != table);
    QCOMPARE(table->currentIndex().row(), 1);
    QTest::keyClick(after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), table);
    QTest::keyClick(table, Qt::Key_Backtab);
    QVERIFY(QApplication::focusWidget() != table);
    QCOMPARE(table->currentIndex().row(), 1);
    // Tab through the window reaches the page buttons.
    for (int press = 0; press < 10 && QApplication::focusWidget() != control<QWidget>("nextButton");
         ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), control<QWidget>("nextButton"));
}

INSTALLER_QTEST_MAIN(wizardTest)

#include "wizard_test.moc"
