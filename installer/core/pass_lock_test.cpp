// Shows that one pass at a time works on a destination folder: the lock on
// the folder itself, and a pass that waits for it, says so, changes nothing
// while it waits, goes on once it is free, or stops when asked.
#include "pass_fixture.h"
#include "pass_lock.h"
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QDateTime sourceDate = QDateTime(QDate(2023, 3, 4), QTime(5, 6), Qt::UTC);

// Shows that of two locks on one folder one is taken at a time, that a
// released lock can be taken by the other, and that a missing folder has
// none to take; the folder's list shows no file of the lock.
TEST(PassLock, OneHolderAtATime) {
    QTemporaryDir root(testHome() + "/lock-XXXXXX");
    ASSERT_TRUE(root.isValid());
    passLock first;
    passLock second;
    EXPECT_EQ(first.tryTake(root.path()), passLock::result::taken);
    EXPECT_TRUE(first.held());
    EXPECT_EQ(second.tryTake(root.path()), passLock::result::busy);
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_EQ(second.tryTake(root.path()), passLock::result::taken);
    EXPECT_EQ(first.tryTake(root.path()), passLock::result::busy);
    EXPECT_EQ(first.tryTake(root.path() + "/missing"), passLock::result::noFolder);
    EXPECT_EQ(folderEntries(root.path()), QStringList());
}

// Runs the event loop for a while: long enough for a waiting pass to try
// the lock a few times, as a bound on how long nothing is to happen.
void runEventsFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

class PassLockTest : public testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&session, &installerSession::passWaiting,
                         [this](const QString& text) { waitingLines << text; });
        QObject::connect(&session, &installerSession::passStopped, [this] { ++stops; });
        files.offer("Tool", "new", sourceDate);
        ASSERT_TRUE(QDir().mkpath(files.dest));
        // Another pass, of this process or another, holds the folder.
        ASSERT_EQ(other.tryTake(files.dest), passLock::result::taken);
    }

    desktopServices services;
    passFixture files{services};
    installerSession& session = files.session;
    passLock other;
    QStringList waitingLines;
    int stops = 0;
};

// Shows that an install waits, with one line that says so, while another
// pass holds the destination folder, asks and changes nothing meanwhile,
// and then runs to its end.
TEST_F(PassLockTest, InstallWaitsThenRuns) {
    files.install("Tool", "old", sourceDate.addDays(1));
    files.list.getInstallerItem();
    session.itemInstall();
    runEventsFor(350);
    EXPECT_EQ(waitingLines,
              QStringList({"Waiting for another pass on the destination folder to end…"}));
    EXPECT_TRUE(session.passRunning());
    EXPECT_TRUE(session.passWaitingForLock());
    EXPECT_TRUE(files.sheets.sheets.empty());
    EXPECT_EQ(readFile(files.dest + "Tool"), "old");

    other.release();
    // The question comes only now, and the copy after the answer.
    ASSERT_TRUE(runEventsUntilOtherThread([&] { return files.sheets.pendingCount() == 1; }));
    EXPECT_FALSE(session.passWaitingForLock());
    // Meanwhile this pass holds the folder.
    EXPECT_EQ(other.tryTake(files.dest), passLock::result::busy);
    ASSERT_TRUE(files.sheets.answer(alertOtherReturn));
    EXPECT_TRUE(session.finFlg);
    EXPECT_EQ(readFile(files.dest + "Tool"), "new");
    EXPECT_EQ(waitingLines.size(), 1);
    EXPECT_EQ(other.tryTake(files.dest), passLock::result::taken);
}

// Shows that a pass stopped while it waits ends without having done
// anything: no copy, no notice, finFlg clear, and nothing after the lock is free.
TEST_F(PassLockTest, StoppedWhileWaitingDoesNothing) {
    files.list.getInstallerItem();
    const QStringList before = treeSnapshot(testHome());
    session.itemInstall();
    ASSERT_EQ(waitingLines.size(), 1);
    EXPECT_TRUE(session.stopPass());
    EXPECT_FALSE(session.passRunning());
    ASSERT_TRUE(runEventsUntil([&] { return stops == 1; }));
    other.release();
    runEventsFor(350);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(session.finFlg);
    EXPECT_TRUE(files.sheets.sheets.empty());
    EXPECT_EQ(treeSnapshot(testHome()), before);
    EXPECT_FALSE(session.stopPass());
}

// Shows that the uninstall pass waits too, and trashes only once the
// destination folder is free.
TEST_F(PassLockTest, UninstallWaitsThenRuns) {
    files.install("Tool", "old", sourceDate);
    files.list.getUninstallerItem(session.destFullPath);
    session.itemUninstall();
    ASSERT_EQ(waitingLines.size(), 1);
    runEventsFor(250);
    EXPECT_TRUE(QFile::exists(files.dest + "Tool"));
    other.release();
    ASSERT_TRUE(runEventsUntilOtherThread([&] { return session.finFlg; }));
    EXPECT_FALSE(QFile::exists(files.dest + "Tool"));
    EXPECT_EQ(readFile(files.trash + "/files/Tool"), "old");
}

} // namespace
