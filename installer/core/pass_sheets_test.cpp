// Shows the texts of the install pass's sheets on real passes: the replace
// question and the end notice, exact, with the account's counts and lists
// and at most ten failures in the message; and the question's dates.
#include "install_fixture.h"
#include "installer_translation.h"
#include "pass_sheets.h"
#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

class PassSheetsTest : public installFixture {};

constexpr int dontReplace = alertDefaultReturn;
constexpr int replace = alertOtherReturn;

// Shows the replace question and the end notice with their exact texts.
TEST_F(PassSheetsTest, SheetTextsAreExact) {
    offer("Tool", "new");
    install("Tool", "old", sourceDate.addDays(1));
    startPass();
    ASSERT_EQ(sheets.sheets.size(), 1u);
    const alertSheetTexts& question = sheets.last().texts;
    EXPECT_EQ(question.title, "Same name new version exists. Replace it?");
    EXPECT_EQ(question.defaultButton, "Don't Replace");
    EXPECT_EQ(question.alternateButton, QString());
    EXPECT_EQ(question.otherButton, "Replace");
    EXPECT_EQ(question.message, "If select replace, old one replace the new one.");
    EXPECT_EQ(question.escapeButton, std::nullopt);
    // The dates in the locale's short form, the installed one first.
    const QLocale locale;
    EXPECT_EQ(question.informativeText,
              "Add-on: Tool\nInstalled copy dated: " +
                  locale.toString(sourceDate.addDays(1).toLocalTime(), QLocale::ShortFormat) +
                  "\nOffered copy dated: " +
                  locale.toString(sourceDate.toLocalTime(), QLocale::ShortFormat) +
                  "\nThe installed copy is newer.");
    ASSERT_TRUE(sheets.answer(replace));
    const alertSheetTexts& notice = sheets.last().texts;
    EXPECT_EQ(notice.title, "Execution Finished.");
    EXPECT_EQ(notice.defaultButton, "OK");
    EXPECT_EQ(notice.alternateButton, QString());
    EXPECT_EQ(notice.otherButton, QString());
    EXPECT_EQ(notice.message, "Push Done Button to Terminate This Application.");
    EXPECT_EQ(notice.informativeText, "Installed: 0, replaced: 1, kept: 0, failed: 0.");
    EXPECT_EQ(notice.detailedText, "Replaced:\n  Tool");
    EXPECT_EQ(notice.escapeButton, alertDefaultReturn);
    // finFlg is set as the notice is shown, before it is closed.
    EXPECT_TRUE(session.finFlg);
    EXPECT_TRUE(sheets.answer(alertDefaultReturn));
    EXPECT_EQ(sheets.pendingCount(), 0);
}

// Shows the end notice's counts and its details, which list every add-on
// under what was done with it, and the failures with their reasons.
TEST_F(PassSheetsTest, NoticeCountsEachOutcome) {
    offer("A", "new");
    offer("B", "new");
    offer("C", "new");
    offer("D", "new");
    install("B", "old", sourceDate.addDays(-1));
    install("C", "old", sourceDate.addDays(1));
    list.getInstallerItem();
    ASSERT_TRUE(QFile::remove(items + "D"));
    session.itemInstall();
    ASSERT_TRUE(sheets.answer(dontReplace)); // C, whose installed copy is newer
    ASSERT_TRUE(endNoticeShown());
    const alertSheetTexts& notice = sheets.last().texts;
    EXPECT_EQ(notice.message, "Push Done Button to Terminate This Application.");
    EXPECT_EQ(notice.informativeText,
              "Installed: 1, replaced: 1, kept: 1, failed: 1.\n"
              "Could not install \"D\": the copy failed (No such file or directory).");
    EXPECT_EQ(notice.detailedText,
              "Installed:\n  A\nReplaced:\n  B\nKept:\n  C\nFailed:\n"
              "  Could not install \"D\": the copy failed (No such file or directory).");
}

class FailureCountTest : public PassSheetsTest, public testing::WithParamInterface<int> {};

// Shows that the end notice names at most ten add-ons that could not be
// installed, says how many more there are, and holds every one of them in
// its details. The failures are real: a file stands where their folder goes.
TEST_P(FailureCountTest, NoticeNamesAtMostTen) {
    const int failures = GetParam();
    for (int i = 0; i < failures; ++i) {
        offer(QString::asprintf("Sub/Tool%02d", i), "tool");
    }
    writeFile(dest + "Sub", "a file where the folder goes");
    startPass();
    ASSERT_TRUE(endNoticeShown());
    QStringList expected;
    for (int i = 0; i < failures; ++i) {
        expected << QString::asprintf("Could not install \"Sub/Tool%02d\": its folder \"Sub\" is "
                                      "not a folder.",
                                      i);
    }
    EXPECT_EQ(session.installFailures, expected);
    const alertSheetTexts& notice = sheets.last().texts;
    QStringList shown = {QString("Installed: 0, replaced: 0, kept: 0, failed: %1.").arg(failures)};
    // The plan of the same pass refuses them all.
    EXPECT_EQ(session.planInstall().count(planAction::refuse), failures);
    shown << expected.mid(0, 10);
    if (failures > 10) {
        shown << QString("And %1 more: see the details.").arg(failures - 10);
    }
    EXPECT_EQ(notice.message, "Push Done Button to Terminate This Application.");
    EXPECT_EQ(notice.informativeText, shown.join('\n'));
    EXPECT_EQ(notice.detailedText, "Failed:\n  " + expected.join("\n  "));
}

INSTANTIATE_TEST_SUITE_P(Table, FailureCountTest, testing::Values(1, 10, 11, 60));

struct questionCase {
    int installedMs; // the installed copy's date, in ms after a whole second
    int offeredMs;
    bool folder; // a folder is in the add-on's place
    const char* newer;
};

class ReplaceQuestionTest : public testing::TestWithParam<questionCase> {};

// Shows that the replace question names both dates, installed first, says
// which copy is newer at whole seconds or that both have the same date, and
// that a folder in the add-on's place goes to the Trash; its title and
// message stay whatever the dates.
TEST_P(ReplaceQuestionTest, SaysWhichCopyIsNewer) {
    const questionCase& c = GetParam();
    const QDateTime second(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC);
    const QDateTime installed = second.addMSecs(c.installedMs);
    const QDateTime offered = second.addMSecs(c.offeredMs);
    const QLocale locale;
    const alertSheetTexts texts = passSheets::replaceQuestion("Tool", installed, offered, c.folder);
    EXPECT_EQ(texts.title, "Same name new version exists. Replace it?");
    EXPECT_EQ(texts.message, "If select replace, old one replace the new one.");
    QString expected =
        "Add-on: Tool\nInstalled copy dated: " + locale.toString(installed, QLocale::ShortFormat) +
        "\nOffered copy dated: " + locale.toString(offered, QLocale::ShortFormat) + '\n' + c.newer;
    if (c.folder) {
        expected += "\nThe installed copy is a folder: replacing moves it to the Trash.";
    }
    EXPECT_EQ(texts.informativeText, expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ReplaceQuestionTest, testing::Values(
    questionCase{3600000, 0,      false, "The installed copy is newer."},
    questionCase{0,       86400000, false, "The offered copy is newer."},
    questionCase{670,     0,      false, "Both copies have the same date."},
    questionCase{0,       999,    false, "Both copies have the same date."},
    questionCase{1000,    999,    false, "The installed copy is newer."},
    questionCase{-1,      0,      true,  "The offered copy is newer."}));
// clang-format on

// Shows that a date that could not be read is "unknown", and then which
// copy is newer is not known.
TEST(PassSheets, ReplaceQuestionSaysUnknownDates) {
    EXPECT_EQ(passSheets::replaceQuestion("Sub/Tool", std::nullopt, std::nullopt).informativeText,
              "Add-on: Sub/Tool\nInstalled copy dated: unknown\nOffered copy dated: unknown\n"
              "Which copy is newer is not known.");
}

// Shows the notices' counts in the English translation: one add-on in the
// singular, none and more in the plural, as English says them.
TEST(PassSheets, EnglishCountsAreSingularOrPlural) {
    QTranslator english;
    ASSERT_TRUE(loadInstallerTranslation(english, QLocale("en_US")));
    QCoreApplication::installTranslator(&english);
    passAccount account(passKind::uninstall);
    QStringList counts;
    QStringList failures;
    for (int trashed = 0; trashed < 3; ++trashed) {
        counts << passSheets::uninstallNotice(account, {}).informativeText;
        account.record(trashed, QString("tool%1").arg(trashed), addonOutcome::trashed);
    }
    EXPECT_EQ(counts,
              QStringList({"0 add-ons were moved to the Trash.", "1 add-on was moved to the Trash.",
                           "2 add-ons were moved to the Trash."}));
    for (int failed = 0; failed < 11; ++failed) {
        failures
            << QString("Could not move \"f%1\" to the Trash: the Trash refused it").arg(failed);
    }
    EXPECT_TRUE(passSheets::uninstallNotice(account, failures)
                    .informativeText.endsWith("\nAnd 1 more: see the details."));
    const alertSheetTexts notice = passSheets::endNotice(passAccount(passKind::install), {});
    EXPECT_EQ(notice.title, "Finished.");
    EXPECT_EQ(notice.message, "Press \"Done\" to close the installer.");
    QCoreApplication::removeTranslator(&english);
}

} // namespace
