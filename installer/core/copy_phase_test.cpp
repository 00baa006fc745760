// Shows the copy phase: the destination folder made and the leftovers of
// killed passes removed first, the notice whatever was copied; and on a copy
// thread of its own the same copies, account and notice as in place, the
// file work done off the session's thread, and a pass stopped in the middle
// of a copy.
#include "copy_worker.h"
#include "install_fixture.h"
#include "install_leftovers.h"
#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>

namespace {

const QDateTime sourceDate = QDateTime(QDate(2024, 1, 2), QTime(3, 0), Qt::UTC);

// Real services that note on which thread the file work ran, and can hold
// the copy of one add-on until it is cancelled.
class notingServices : public desktopServices {
public:
    replaceOutcome replaceWithCopy(const QString& source, const QString& target, QString* reason,
                                   copyProgress* progress) override {
        note(target);
        if (!heldName.isEmpty() && target.endsWith('/' + heldName)) {
            holding = true;
            while (!progress->cancelled) {
                QThread::msleep(1);
            }
        }
        return desktopServices::replaceWithCopy(source, target, reason, progress);
    }
    replaceOutcome replaceFolderWithCopy(const QString& source, const QString& target,
                                         QString* reason, copyProgress* progress) override {
        note(target);
        return desktopServices::replaceFolderWithCopy(source, target, reason, progress);
    }
    bool moveToTrash(const QString& path, QString* reason) override {
        note("trash " + path);
        return desktopServices::moveToTrash(path, reason);
    }

    // The file work that ran on the thread the test runs on.
    QStringList onTestThread() {
        const std::lock_guard<std::mutex> guard(lock);
        return here;
    }
    int workCount() {
        const std::lock_guard<std::mutex> guard(lock);
        return count;
    }

    // Set before the pass; the copy of this add-on then waits.
    QString heldName;
    std::atomic<bool> holding{false};

private:
    void note(const QString& what) {
        const std::lock_guard<std::mutex> guard(lock);
        ++count;
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            here << what;
        }
    }

    std::mutex lock;
    QStringList here;
    int count = 0;
};

// What a pass came to: its account, its sheets, the copies begun as the
// session announced them, the files it left.
struct passResult {
    QStringList account;
    QStringList sheets;
    QStringList begun;
    QStringList files;
    bool operator==(const passResult&) const = default;
};

void PrintTo(const passResult& result, std::ostream* out) {
    for (const QStringList* part :
         {&result.account, &result.sheets, &result.begun, &result.files}) {
        *out << part->join(" | ").toStdString() << "\n";
    }
}

// One pass over a new add-on, a replaced one, a kept one (keepNewer), one
// whose source is gone, and one with a folder in its way, in place or on
// a copy thread.
passResult passOverEveryCase(notingServices& services, copyWorker* thread) {
    passFixture files(services);
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        files.offer(name, "new", sourceDate);
    }
    files.install("B", "old", sourceDate.addDays(-1));
    files.install("C", "old", sourceDate.addDays(1));
    writeFile(files.dest + "E/inside", "a folder in the way");
    // Older than the add-on, so that keepNewer replaces it.
    const timespec older = {static_cast<time_t>(sourceDate.addDays(-1).toSecsSinceEpoch()), 0};
    const timespec times[2] = {older, older};
    EXPECT_EQ(utimensat(AT_FDCWD, QFile::encodeName(files.dest + "E").constData(), times, 0), 0);
    files.session.instKind = keepNewer;
    files.session.copyThread = thread;
    files.list.getInstallerItem();
    EXPECT_TRUE(QFile::remove(files.items + "D"));

    passResult result;
    QObject::connect(&files.session, &installerSession::copyBegun,
                     [&result](qint64 position, qint64 total, const QString& name) {
                         result.begun << QString("%1/%2 %3").arg(position).arg(total).arg(name);
                     });
    files.session.itemInstall();
    if (thread) {
        // Nothing is done before the event loop takes the work back.
        EXPECT_TRUE(files.session.passRunning());
        EXPECT_FALSE(files.session.finFlg);
        EXPECT_TRUE(files.sheets.sheets.empty());
        EXPECT_TRUE(runEventsUntilOtherThread([&] { return files.session.finFlg; }));
    }
    EXPECT_FALSE(files.session.passRunning());
    for (const accountEntry& entry : files.session.account.entries) {
        result.account << QString("%1 %2 %3")
                              .arg(entry.name)
                              .arg(static_cast<int>(entry.outcome))
                              .arg(entry.reason);
    }
    for (const recordingSheetHost::sheet& sheet : files.sheets.sheets) {
        result.sheets << sheet.texts.title + '\n' + sheet.texts.informativeText + '\n' +
                             sheet.texts.detailedText;
    }
    for (const QString& name : folderEntries(files.dest)) {
        result.files << name + ' ' + readFile(files.dest + name);
    }
    return result;
}

// Shows that a pass whose copies run on the copy thread does what the same
// pass does in place, in the same order, and that none of its file work
// ran on the session's thread.
TEST(CopyPhase, DoesWhatThePassDoesInPlace) {
    notingServices inPlace;
    const passResult expected = passOverEveryCase(inPlace, nullptr);
    EXPECT_EQ(expected.begun, QStringList({"0/4 A", "1/4 B", "2/4 D", "3/4 E"}));
    EXPECT_EQ(expected.files, QStringList({"A new", "B new", "C old", "E new"}));
    // Four copies and the folder's move to the Trash.
    EXPECT_EQ(inPlace.onTestThread().size(), 5);

    notingServices threaded;
    copyWorker worker;
    EXPECT_EQ(passOverEveryCase(threaded, &worker), expected);
    EXPECT_EQ(threaded.workCount(), 5);
    EXPECT_EQ(threaded.onTestThread(), QStringList());
}

// Shows that a pass stopped during a copy cancels that copy, which leaves
// the installed add-on whole and nothing beside it, begins no other copy,
// shows no notice and ends with passStopped, finFlg still clear.
TEST(CopyPhase, StopDuringACopyLeavesTheInstalledAddon) {
    notingServices services;
    copyWorker worker;
    passFixture files(services);
    files.offer("A", "new", sourceDate);
    files.offer("B", "new", sourceDate);
    files.install("A", "old", sourceDate.addDays(-1));
    files.session.copyThread = &worker;
    services.heldName = "A";
    bool stopped = false;
    QObject::connect(&files.session, &installerSession::passStopped, [&] { stopped = true; });
    EXPECT_FALSE(files.session.stopPass());

    files.list.getInstallerItem();
    files.session.itemInstall();
    ASSERT_TRUE(runEventsUntilOtherThread([&] { return services.holding.load(); }));
    ASSERT_NE(files.session.copyInHand(), nullptr);
    EXPECT_TRUE(files.session.stopPass());
    ASSERT_TRUE(runEventsUntilOtherThread([&] { return stopped; }));

    EXPECT_FALSE(files.session.passRunning());
    EXPECT_FALSE(files.session.finFlg);
    EXPECT_EQ(files.session.copyInHand(), nullptr);
    EXPECT_FALSE(files.session.stopPass());
    EXPECT_TRUE(files.sheets.sheets.empty());
    EXPECT_EQ(folderEntries(files.dest), QStringList({"A"}));
    EXPECT_EQ(readFile(files.dest + "A"), "old");
    ASSERT_EQ(files.session.account.entries.size(), 1u);
    EXPECT_EQ(files.session.account.entries[0].outcome, addonOutcome::failed);
    EXPECT_EQ(files.session.account.entries[0].reason, "the copy failed (Operation canceled).");
}

class CopyPhaseTest : public installFixture {};

// Shows that an empty list, or nothing ticked, still makes the destination
// folder and shows the end notice.
TEST_F(CopyPhaseTest, EmptyListStillMakesFolderAndNotice) {
    startPass();
    EXPECT_TRUE(QFileInfo(dest).isDir());
    ASSERT_TRUE(endNoticeShown());
    EXPECT_EQ(sheets.sheets.size(), 1u);
    EXPECT_TRUE(session.finFlg);

    offer("Tool", "new");
    list.getInstallerItem();
    list.setAddonEnbl(0, "0");
    session.itemInstall();
    EXPECT_EQ(sheets.sheets.size(), 2u);
    EXPECT_FALSE(QFile::exists(dest + "Tool"));
}

// Shows that installing the same add-on again finds the same date and, under
// askNewer, replaces it without a question, keeping its permissions.
TEST_F(CopyPhaseTest, ReinstallFindsSameDate) {
    offer("Tool", "#!/bin/sh\n");
    ASSERT_TRUE(QFile::setPermissions(items + "Tool", QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner | QFile::ExeOther));
    startPass();
    ASSERT_EQ(sheets.sheets.size(), 1u);
    EXPECT_EQ(QFile::permissions(dest + "Tool"), QFile::permissions(items + "Tool"));
    session.itemInstall();
    EXPECT_EQ(sheets.sheets.size(), 2u);
    ASSERT_TRUE(endNoticeShown());
    EXPECT_EQ(list.getAddonEnbl(0), "1");
}

// Shows that a pass removes only its own leftovers, and only where it
// writes: a copy a killed pass left (a regular file of the auxiliary shape)
// goes when the next install writes into its folder, stays elsewhere and at
// an uninstall, and is never listed; the user's items of the older short
// shape are listed like any other and never touched.
TEST_F(CopyPhaseTest, PassRemovesOnlyItsOwnLeftoversWhereItWrites) {
    writeFile(dest + ".installing-abcdef/thesis.txt", "precious");
    writeFile(dest + "Sub/.installing-ZZZZZZ", "mine");
    const QString top = QString::fromStdString(auxiliaryName());
    const QString inSub = QString::fromStdString(auxiliaryName());
    const QString inOther = QString::fromStdString(auxiliaryName());
    writeFile(dest + top, "a killed pass's copy");
    writeFile(dest + "Sub/" + inSub, "a killed pass's copy");
    writeFile(dest + "Other/" + inOther, "a killed pass's copy");
    offer("Sub/Tool", "tool");
    offer("Tool", "tool");
    list.getUninstallerItem(session.destFullPath);
    EXPECT_EQ(list.getAddonCount(), 1);
    EXPECT_EQ(list.getAddonName(0), "Sub/.installing-ZZZZZZ");
    list.setAddonEnbl(0, "0");
    session.itemUninstall();
    EXPECT_EQ(readFile(dest + "Sub/" + inSub), "a killed pass's copy");

    list.getInstallerItem();
    ASSERT_EQ(list.getAddonName(1), "Tool");
    list.setAddonEnbl(1, "0");
    session.itemInstall();
    ASSERT_TRUE(endNoticeShown());
    EXPECT_EQ(folderEntries(dest + "Sub"), QStringList({".installing-ZZZZZZ", "Tool"}));
    EXPECT_EQ(folderEntries(dest), QStringList({top, ".installing-abcdef", "Other", "Sub"}));
    EXPECT_EQ(folderEntries(dest + "Other"), QStringList({inOther}));

    list.setAddonEnbl(0, "0");
    list.setAddonEnbl(1, "1");
    session.itemInstall();
    EXPECT_EQ(folderEntries(dest), QStringList({".installing-abcdef", "Other", "Sub", "Tool"}));
    EXPECT_EQ(readFile(dest + ".installing-abcdef/thesis.txt"), "precious");
    EXPECT_EQ(readFile(dest + "Sub/.installing-ZZZZZZ"), "mine");
    EXPECT_EQ(folderEntries(dest + "Other"), QStringList({inOther}));
}

} // namespace
