// Shows the Qt alert sheets at work on a real window under the offscreen
// platform: texts, buttons, return codes, Return and Escape.
#include "qt_alert_sheet.h"
#include "test_main.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <optional>

class wizardAlertSheetTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void answers_data();
    void answers();
    void endHandlerRunsAfterTheBoxHasGone();
    void secondSheetWaitsForTheFirst();
    void noWindowNoSheet();

private:
    QMessageBox* openSheet() const;

    std::unique_ptr<QWidget> window;
};

void wizardAlertSheetTest::init() {
    window = std::make_unique<QWidget>();
    window->resize(400, 300);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void wizardAlertSheetTest::cleanup() {
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

QMessageBox* wizardAlertSheetTest::openSheet() const {
    for (QMessageBox* box : window->findChildren<QMessageBox*>("alertSheet")) {
        if (box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// In the escape and code columns: no button.
constexpr int none = 99;

void wizardAlertSheetTest::answers_data() {
    QTest::addColumn<QStringList>("buttons"); // default, alternate, other
    QTest::addColumn<int>("escape");          // the code of the texts' escapeButton
    QTest::addColumn<QString>("press");       // a button's name, "return", "escape" or "close"
    QTest::addColumn<int>("code");            // what the end handler gets

    const QStringList quit = {"Quit", "", "Cancel"};
    const QStringList replace = {"Don't Replace", "", "Replace"};
    const QStringList notice = {"OK", "", ""};
    const QStringList three = {"Save", "Don't Save", "Cancel"};
    const QStringList empty = {"", "", ""};
    // clang-format off
    QTest::newRow("default button")                    << quit    << -1   << "defaultButton"   << 1;
    QTest::newRow("other button")                      << quit    << -1   << "otherButton"     << -1;
    QTest::newRow("alternate button")                  << three   << -1   << "alternateButton" << 0;
    QTest::newRow("Return is the default")             << replace << none << "return"          << 1;
    QTest::newRow("Escape is Cancel")                  << quit    << -1   << "escape"          << -1;
    QTest::newRow("closing is Cancel")                 << quit    << -1   << "close"           << -1;
    QTest::newRow("Escape is Cancel of three")         << three   << -1   << "escape"          << -1;
    QTest::newRow("Escape is the alternate button")    << three   << 0    << "escape"          << 0;
    QTest::newRow("Escape is the only button")         << notice  << 1    << "escape"          << 1;
    QTest::newRow("Escape without one answers nothing")  << replace << none << "escape"        << none;
    QTest::newRow("closing without one answers nothing") << replace << none << "close"         << none;
    QTest::newRow("a Cancel text is no Escape")        << three   << none << "escape"          << none;
    QTest::newRow("a lone button is no Escape")        << notice  << none << "escape"          << none;
    QTest::newRow("Escape on a missing button")        << notice  << -1   << "escape"          << none;
    QTest::newRow("no button gives OK")                << empty   << none << "defaultButton"   << 1;
    QTest::newRow("Escape presses the given OK")       << empty   << none << "escape"          << 1;
    // clang-format on
}

// Shows that each way of answering gives the code of its button, that
// Escape and closing press the button the texts name and no other, and that
// a sheet without one cannot be left with Escape or by closing it.
void wizardAlertSheetTest::answers() {
    QFETCH(QStringList, buttons);
    QFETCH(int, escape);
    QFETCH(QString, press);
    QFETCH(int, code);
    qtAlertSheetHost host(window.get());
    std::optional<int> answer;
    alertSheetTexts texts{"Title", buttons[0], buttons[1], buttons[2], "Message", std::nullopt};
    if (escape != none) {
        texts.escapeButton = static_cast<alertReturnCode>(escape);
    }
    host.beginAlertSheet(texts, [&](int returnCode) { answer = returnCode; });
    QMessageBox* box = openSheet();
    QVERIFY(box);
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QCOMPARE(box->text(), "Title");
    QCOMPARE(box->informativeText(), "Message");
    QCOMPARE(box->buttons().size(), std::max<qsizetype>(1, buttons.size() - buttons.count("")));
    QVERIFY(!answer); // nothing is answered inside beginAlertSheet

    if (press == "return") {
        QTest::keyClick(box, Qt::Key_Return);
    } else if (press == "escape") {
        QTest::keyClick(box, Qt::Key_Escape);
    } else if (press == "close") {
        box->close();
    } else {
        QTest::mouseClick(box->findChild<QPushButton*>(press), Qt::LeftButton);
    }
    QCoreApplication::sendPostedEvents();

    if (code == none) {
        QVERIFY(!answer);
        QCOMPARE(openSheet(), box);
        return;
    }
    QCOMPARE(answer, std::optional<int>(code));
    QVERIFY(!openSheet());
}

// Shows that an end handler which begins the next sheet finds the first one
// closed, so the sheets follow one another on the window.
void wizardAlertSheetTest::endHandlerRunsAfterTheBoxHasGone() {
    qtAlertSheetHost host(window.get());
    QList<int> answers;
    int visibleInHandler = -1;
    host.beginAlertSheet({"First", "OK", "", "", "", alertDefaultReturn}, [&](int returnCode) {
        answers << returnCode;
        visibleInHandler = openSheet() ? 1 : 0;
        host.beginAlertSheet({"Second", "OK", "", "", "", alertDefaultReturn},
                             [&](int next) { answers << next; });
    });
    QTest::mouseClick(openSheet()->findChild<QPushButton*>("defaultButton"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(visibleInHandler, 0);
    QCOMPARE(openSheet()->text(), "Second");
    QTest::mouseClick(openSheet()->findChild<QPushButton*>("defaultButton"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(answers, QList<int>({1, 1}));
}

// Shows that a sheet begun while another is open waits until that one has
// closed and its end handler has run, and that the message and the
// informative text are shown together.
void wizardAlertSheetTest::secondSheetWaitsForTheFirst() {
    qtAlertSheetHost host(window.get());
    QStringList events;
    host.beginAlertSheet({"First", "Quit", "", "Cancel", "", alertOtherReturn},
                         [&](int returnCode) { events << QString("first %1").arg(returnCode); });
    alertSheetTexts second{"Second", "OK", "", "", "Message", alertDefaultReturn};
    second.informativeText = "Informative";
    host.beginAlertSheet(second,
                         [&](int returnCode) { events << QString("second %1").arg(returnCode); });
    QCoreApplication::sendPostedEvents();
    QCOMPARE(openSheet()->text(), "First");
    QCOMPARE(window->findChildren<QMessageBox*>("alertSheet").size(), 1);
    QTest::mouseClick(openSheet()->findChild<QPushButton*>("otherButton"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(events, QStringList({"first -1"}));
    QVERIFY(openSheet());
    QCOMPARE(openSheet()->text(), "Second");
    QCOMPARE(openSheet()->informativeText(), "Message\n\nInformative");
    QTest::mouseClick(openSheet()->findChild<QPushButton*>("defaultButton"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(events, QStringList({"first -1", "second 1"}));
    QVERIFY(!openSheet());
}

// Shows that a sheet begun after its window has gone is dropped.
void wizardAlertSheetTest::noWindowNoSheet() {
    qtAlertSheetHost host(window.get());
    window.reset();
    bool called = false;
    host.beginAlertSheet({"Title", "OK", "", "", "", alertDefaultReturn},
                         [&](int) { called = true; });
    QCoreApplication::sendPostedEvents();
    QVERIFY(!called);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

INSTALLER_QTEST_MAIN(wizardAlertSheetTest)

#include "wizard_alert_sheet_test.moc"
