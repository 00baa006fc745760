// Shows the window under a Japanese locale (LANG=ja_JP.UTF-8, set by the
// test's environment) with the translations loaded as the program loads
// them: Qt's own texts, its context menus, standard buttons and the sheet's
// details button, are in Japanese beside the installer's, and dates are in
// the Japanese form.
#include "installer_translation.h"
#include "test_main.h"
#include "test_support.h"
#include "wizard_driver.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>

class wizardQtTranslationTest : public QObject, protected wizardDriver {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init() { setUpWizard(); }
    void cleanup() { tearDownWizard(); }

    void qtTextsAreJapanese();
    void sheetsAreJapanese();

private:
    QTranslator own;
    QTranslator qt;
};

void wizardQtTranslationTest::initTestCase() {
    QCOMPARE(QLocale().name(), "ja_JP");
    // scripts/setup installs it (qt6-translations-l10n): its absence is a
    // failure, not a reason to skip.
    const QString qtFile = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ja.qm";
    QVERIFY2(QFile::exists(qtFile), qPrintable(qtFile + " is missing"));
    QVERIFY(loadInstallerTranslation(own, QLocale()));
    QVERIFY(loadQtTranslation(qt, QLocale()));
    QCoreApplication::installTranslator(&own);
    QCoreApplication::installTranslator(&qt);
}

void wizardQtTranslationTest::cleanupTestCase() {
    QCoreApplication::removeTranslator(&qt);
    QCoreApplication::removeTranslator(&own);
}

// Shows the context menu of the destination field and Qt's standard
// buttons in Japanese, beside the window's own Japanese texts.
void wizardQtTranslationTest::qtTextsAreJapanese() {
    launch();
    QCOMPARE(control<QPushButton>("nextButton")->text(), "次へ(&N)");
    std::unique_ptr<QMenu> menu(control<QLineEdit>("destPathField")->createStandardContextMenu());
    QStringList actions;
    for (const QAction* action : menu->actions()) {
        actions << action->text().section(QLatin1Char('\t'), 0, 0); // without the shortcut
    }
    QVERIFY2(actions.contains("コピー(&C)"), qPrintable(actions.join(", ")));
    QVERIFY2(actions.contains("すべてを選択"), qPrintable(actions.join(", ")));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), "キャンセル");
}

// Shows the replace question's dates in the Japanese form and the end
// notice's details button in Qt's Japanese.
void wizardQtTranslationTest::sheetsAreJapanese() {
    writeFile(destination() + "alpha", "newer");
    setFileDate(destination() + "alpha", QDateTime(QDate(2024, 6, 7), QTime(8, 9)));
    setFileDate(itemFolder + "/alpha", QDateTime(QDate(2024, 5, 6), QTime(7, 8)));
    launch();
    goToPage(2);
    click("instButton");
    QVERIFY(openSheet());
    QVERIFY2(
        openSheet()->informativeText().endsWith("アドオン: alpha\n"
                                                "インストール済みのものの日付: 2024/06/07 8:09\n"
                                                "インストールするものの日付: 2024/05/06 7:08\n"
                                                "インストール済みのもののほうが新しい版です。"),
        qPrintable(openSheet()->informativeText()));
    answerSheet("defaultButton");
    waitForPassEnd();
    QMessageBox* notice = openSheet();
    QVERIFY(notice);
    QCOMPARE(notice->text(), "処理が終わりました。");
    QStringList texts;
    for (const QAbstractButton* button : notice->buttons()) {
        texts << button->text();
    }
    QVERIFY2(texts.contains("詳細を表示..."), qPrintable(texts.join(", ")));
    answerSheet("defaultButton");
}

INSTALLER_QTEST_MAIN(wizardQtTranslationTest)

#include "wizard_qt_translation_test.moc"
