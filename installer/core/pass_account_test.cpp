// Shows the account a pass leaves: what was done with each add-on, in list
// order, failures with their reasons, started afresh by every pass and
// complete when passEnded is emitted.
#include "pass_fixture.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QDateTime sourceDate = QDateTime(QDate(2023, 7, 8), QTime(12, 0), Qt::UTC);

class PassAccountTest : public testing::Test {
protected:
    void SetUp() override {
        // What the account holds at the moment the pass says it has ended.
        QObject::connect(&session, &installerSession::passEnded,
                         [this] { atEnd.push_back(lines()); });
    }

    void offer(const QString& name) { files.offer(name, "new", sourceDate); }
    void install(const QString& name, int days) {
        files.install(name, "old", sourceDate.addDays(days));
    }
    // The account as "name outcome reason" lines.
    QStringList lines() const {
        static const char* const outcomes[] = {"installed", "replaced", "replaced folder",
                                               "kept",      "failed",   "trashed"};
        QStringList result;
        for (const accountEntry& entry : session.account.entries) {
            result << QStringLiteral("%1 %2 %3")
                          .arg(entry.name, outcomes[static_cast<int>(entry.outcome)], entry.reason)
                          .trimmed();
        }
        return result;
    }

    desktopServices services;
    passFixture files{services};
    listController& list = files.list;
    recordingSheetHost& sheets = files.sheets;
    installerSession& session = files.session;
    std::vector<QStringList> atEnd;
};

// Shows every install outcome in list order, though the check phase and the
// answer record theirs before the copy phase records the rest; the failure
// carries the reason the end notice gives.
TEST_F(PassAccountTest, InstallOutcomesInListOrder) {
    for (const char* name : {"Answered", "Asked", "Fresh", "Gone", "Replaced"}) {
        offer(name);
    }
    install("Answered", 1); // newer: asked, answered Don't Replace
    install("Asked", 1);    // newer: asked, answered Replace
    install("Replaced", -1);
    session.instKind = askNewer;
    list.getInstallerItem();
    ASSERT_TRUE(QFile::remove(files.items + "Gone"));

    session.itemInstall();
    ASSERT_TRUE(sheets.answer(alertDefaultReturn));
    ASSERT_TRUE(sheets.answer(alertOtherReturn));
    ASSERT_TRUE(session.finFlg);

    ASSERT_EQ(session.installFailures.size(), 1);
    const QString failure = session.installFailures[0];
    const QString prefix = "Could not install \"Gone\": ";
    ASSERT_TRUE(failure.startsWith(prefix)) << failure.toStdString();
    const QStringList expected = {"Answered kept", "Asked replaced", "Fresh installed",
                                  "Gone failed " + failure.mid(prefix.size()), "Replaced replaced"};
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(session.account.kind, passKind::install);
    EXPECT_EQ(session.account.count(addonOutcome::kept), 1);
    EXPECT_EQ(session.account.count(addonOutcome::installed), 1);
    EXPECT_EQ(session.account.count(addonOutcome::replaced), 2);
    EXPECT_EQ(session.account.count(addonOutcome::failed), 1);
    ASSERT_EQ(atEnd.size(), 1u);
    EXPECT_EQ(atEnd[0], expected);
}

// Shows that each pass starts its account afresh: a second pass over the
// same list, whose kept add-ons are now unticked, accounts only for the rest.
TEST_F(PassAccountTest, EachPassStartsAfresh) {
    offer("A");
    offer("B");
    install("A", 0);
    session.instKind = keepAll;
    list.getInstallerItem();
    session.itemInstall();
    EXPECT_EQ(lines(), QStringList({"A kept", "B installed"}));
    session.itemInstall();
    EXPECT_EQ(lines(), QStringList({"B kept"}));
    EXPECT_EQ(atEnd.size(), 2u);

    list.getUninstallerItem(session.destFullPath);
    session.itemUninstall();
    EXPECT_EQ(session.account.kind, passKind::uninstall);
    EXPECT_EQ(lines(), QStringList({"A trashed", "B trashed"}));
    EXPECT_EQ(atEnd.size(), 3u);
}

// Shows that files the Trash refuses are failures with the sheet's reasons,
// the account complete before the closing sheet is answered.
TEST_F(PassAccountTest, RefusedTrashIsFailure) {
    install("A", 0);
    install("B", 0);
    list.getUninstallerItem(session.destFullPath);
    list.setAddonEnbl(1, "0");
    writeFile(files.trash, "not a folder");

    session.itemUninstall();
    ASSERT_EQ(session.trashFailures.size(), 1);
    const QString prefix = "Could not move \"A\" to the Trash: ";
    ASSERT_TRUE(session.trashFailures[0].startsWith(prefix));
    const QStringList expected = {"A failed " + session.trashFailures[0].mid(prefix.size())};
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(sheets.pendingCount(), 1);
    ASSERT_EQ(atEnd.size(), 1u);
    EXPECT_EQ(atEnd[0], expected);
}

} // namespace
