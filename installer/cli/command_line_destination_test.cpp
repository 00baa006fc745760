// Shows the command line where the destination folder is not as a pass
// would wish: no usable home folder, another pass at work on it, a folder
// or Trash folders in it, the user's items named like a pass's leftovers,
// paths too long for it, names no list can hold. Through the real program,
// with real files and, where a mount is needed, an ext4 image mounted in a
// private mount namespace (as root; skipped otherwise).
#include "command_line_fixture.h"
#include "pass_lock.h"
#include "private_mount.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <climits>
#include <csignal>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class CommandLineDestinationTest : public CommandLineTest {};

struct homeCase {
    const char* what;
    const char* home; // "$root" for the test's folder; null: unset, and run as a user
                      // without an entry in the password database
    const char* reason;
};

class CommandLineHomeTest : public CommandLineTest, public testing::WithParamInterface<homeCase> {};

// Shows that without a usable home folder every command refuses with status
// 2 and the reason in one line, and that nothing is made anywhere: not
// "/Library" at the root, nor "Library" below the working folder.
TEST_P(CommandLineHomeTest, UnusableHomeGivesTwo) {
    const homeCase& c = GetParam();
    offer("Tool");
    writeFile(root.path() + "/a file", "not a folder");
    ASSERT_TRUE(QDir().mkpath(root.path() + "/work"));
    if (!c.home) {
        if (geteuid() != 0) {
            GTEST_SKIP() << "running the program as another user needs root";
        }
        constexpr uid_t user = 54321;
        if (getpwuid(user)) {
            GTEST_SKIP() << "user " << user << " has an entry in the password database";
        }
        // That user reaches the item folder, and nothing else of the test's.
        ASSERT_EQ(chmod(QFile::encodeName(testHome()).constData(), 0711), 0);
        for (const QString& folder : {root.path(), items}) {
            ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0755), 0);
        }
        environmentChanges.insert("HOME", QString());
    } else {
        environmentChanges.insert("HOME", QString(c.home).replace("$root", root.path()));
    }
    const QStringList before = treeSnapshot(root.path());
    for (const QStringList& command :
         {QStringList{"--list"}, QStringList{"--install"}, QStringList{"--install", "--dry-run"},
          QStringList{"--uninstall"}}) {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(root.path() + "/work");
        if (!c.home) {
            process.setChildProcessModifier([] {
                // Only async-signal-safe calls here: the child is about to exec.
                if (setgid(54321) != 0 || setuid(54321) != 0) {
                    _exit(125);
                }
            });
        }
        process.start(INSTALLER_PROGRAM, withItems(command));
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), 2) << c.what << " " << command.join(' ').toStdString();
        EXPECT_EQ(err, lines({"There is no destination folder: " +
                              QString(c.reason).replace("$root", root.path())}))
            << c.what << " " << command.join(' ').toStdString();
    }
    EXPECT_EQ(treeSnapshot(root.path()), before);
    EXPECT_FALSE(QFileInfo::exists("/Library/Application Support/Host"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CommandLineHomeTest, testing::Values(
    homeCase{"empty",          "",             "the home folder is unknown (HOME is empty or unset)."},
    homeCase{"relative",       "home",         "the home folder \"home\" is not an absolute path."},
    homeCase{"a file",         "$root/a file", "the home folder \"$root/a file\" is not a folder."},
    homeCase{"unset, no entry", nullptr,       "the home folder is unknown (HOME is empty or unset)."}));
// clang-format on

// Reads standard error of process until it holds line; false when the
// program ends first or a minute goes by.
bool waitForErrorLine(QProcess& process, const QString& line, QString& err) {
    process.setReadChannel(QProcess::StandardError);
    while (!err.contains(line + '\n')) {
        if (process.state() == QProcess::NotRunning || !process.waitForReadyRead(60000)) {
            return false;
        }
        err += QString::fromUtf8(process.readAllStandardError());
    }
    return true;
}

// Shows that a pass waits, saying so on standard error, while another holds
// the destination folder, and changes nothing meanwhile; that it then runs
// to its end; and that Ctrl+C quits one that waits, with nothing changed.
TEST_F(CommandLineDestinationTest, SecondPassWaitsAndCanBeQuit) {
    offer("Tool");
    ASSERT_TRUE(QDir().mkpath(dest));
    passLock other;
    ASSERT_EQ(other.tryTake(dest), passLock::result::taken);
    const QString waiting = "Waiting for another pass on the destination folder to end…";

    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(INSTALLER_PROGRAM, withItems({"--install"}));
    QString err;
    ASSERT_TRUE(waitForErrorLine(process, waiting, err)) << err.toStdString();
    EXPECT_FALSE(process.waitForFinished(300));
    EXPECT_EQ(folderEntries(dest), QStringList());
    other.release();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()),
              lines({"Installed \"Tool\".", "Installed: 1, replaced: 0, kept: 0, failed: 0."}));
    EXPECT_EQ(readFile(dest + "Tool"), "new Tool");

    ASSERT_EQ(other.tryTake(dest), passLock::result::taken);
    const QStringList before = treeSnapshot(root.path());
    QProcess quitting;
    quitting.setProcessEnvironment(environment());
    quitting.start(INSTALLER_PROGRAM, withItems({"--uninstall"}));
    err.clear();
    ASSERT_TRUE(waitForErrorLine(quitting, waiting, err)) << err.toStdString();
    ASSERT_EQ(kill(static_cast<pid_t>(quitting.processId()), SIGINT), 0);
    ASSERT_TRUE(quitting.waitForFinished(60000));
    EXPECT_EQ(quitting.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(treeSnapshot(root.path()), before);
}

// Shows, for a folder that stands where an add-on goes (its date old, as a
// folder's date is when files in it are edited), that the plan says it goes
// to the Trash, that the pass moves it there whole with an info file that
// puts it back at its own path, and says so; and that a folder the Trash
// refuses is not replaced, with the reason and status 1.
TEST_F(CommandLineDestinationTest, FolderInTheWayGoesToTheTrash) {
    offer("Tool");
    writeFile(dest + "Tool/notes.txt", "user data");
    setFileDate(dest + "Tool", QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC));
    runResult result = run(withItems({"--install", "--dry-run"}));
    EXPECT_EQ(result.out, lines({"Would replace the folder \"Tool\", moving it to the Trash.",
                                 "To install: 0, to replace: 1, to keep: 0, to ask: 0."}));

    writeFile(home + "/.local/share/Trash", "a file where the Trash would be");
    result = run(withItems({"--install"}));
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.startsWith("Could not install \"Tool\": the folder in its place could "
                                      "not be moved to the Trash ("))
        << result.out.toStdString();
    EXPECT_EQ(readFile(dest + "Tool/notes.txt"), "user data");
    ASSERT_TRUE(QFile::remove(home + "/.local/share/Trash"));

    result = run(withItems({"--install"}));
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.out,
              lines({"Replaced the folder \"Tool\"; it was moved to the Trash.",
                     "Installed: 0, replaced: 1, kept: 0, failed: 0. 1 folder(s) in the "
                     "way were moved to the Trash."}));
    EXPECT_EQ(readFile(dest + "Tool"), "new Tool");
    EXPECT_EQ(readFile(trash + "Tool/notes.txt"), "user data");
    EXPECT_EQ(trashInfoPath(home + "/.local/share/Trash/info/Tool.trashinfo"), dest + "Tool");
}

// Shows that the user's items named as the installer's leftovers once were
// (".installing-" and six characters) are never removed by a pass, of
// whatever policy, and that a file of them is listed like any other.
TEST_F(CommandLineDestinationTest, UsersItemsOfTheOldShapeStay) {
    offer("Tool");
    offer("Sub/Tool");
    writeFile(dest + ".installing-abcdef/thesis.txt", "precious");
    writeFile(dest + "Sub/.installing-ZZZZZZ", "mine");
    for (const QStringList& command :
         {QStringList{"--install", "--policy", "keep", "Tool"}, QStringList{"--install"},
          QStringList{"--uninstall", "Tool"}}) {
        const runResult result = run(withItems(command));
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
    }
    EXPECT_EQ(readFile(dest + ".installing-abcdef/thesis.txt"), "precious");
    EXPECT_EQ(readFile(dest + "Sub/.installing-ZZZZZZ"), "mine");
    const runResult listed = run(withItems({"--list"}));
    EXPECT_TRUE(listed.out.endsWith(
        lines({"Destination folder: " + dest, "  Sub/.installing-ZZZZZZ", "  Sub/Tool"})))
        << listed.out.toStdString();
}

// Shows, on a volume mounted inside the destination folder, that the Trash
// folder an uninstall makes there (".Trash-UID") is never listed, so that a
// second uninstall leaves it, and the first files in it can still be put back.
TEST_F(CommandLineDestinationTest, VolumeTrashIsNoAddon) {
    const QString volume = dest + "Volume";
    ASSERT_TRUE(QDir().mkpath(volume));
    const privateMount mounted(volume, privateMount::kind::ext4, 16 << 20);
    if (!mounted.failure().empty()) {
        GTEST_SKIP() << "no ext4 image can be mounted here (" << mounted.failure() << ")";
    }
    writeFile(volume + "/file", "on the volume");
    install("Top", 0);
    runResult result = run(withItems({"--uninstall"}));
    EXPECT_EQ(result.status, 0) << result.out.toStdString() << result.err.toStdString();
    const QString volumeTrash = volume + QString("/.Trash-%1").arg(geteuid());
    ASSERT_EQ(readFile(volumeTrash + "/files/file"), "on the volume");
    EXPECT_EQ(trashInfoPath(volumeTrash + "/info/file.trashinfo"), "file");

    result = run(withItems({"--list"}));
    EXPECT_TRUE(result.out.endsWith(lines({"Destination folder: " + dest})))
        << result.out.toStdString();
    const QStringList before = treeSnapshot(volumeTrash);
    result = run(withItems({"--uninstall"}));
    EXPECT_EQ(result.out, lines({"Moved to the Trash: 0, failed: 0."}));
    EXPECT_EQ(treeSnapshot(volumeTrash), before);
}

// Shows that the user's own Trash folder, wherever XDG_DATA_HOME puts it
// below the destination folder, is neither listed nor installed into: the
// plan and the pass refuse the add-on with the same reason.
TEST_F(CommandLineDestinationTest, UsersTrashIsNoAddonsFolder) {
    environmentChanges.insert("XDG_DATA_HOME", dest + "Data");
    offer("Data/Trash/files/x");
    writeFile(dest + "Data/Trash/files/trashed", "the user's");
    const QStringList before = treeSnapshot(dest + "Data");
    const QString refused = "\"Data/Trash/files/x\": its folder \"Data/Trash\" is a Trash folder.";
    runResult result = run(withItems({"--install", "--dry-run"}));
    EXPECT_EQ(result.out,
              lines({"Would not install " + refused,
                     "To install: 0, to replace: 0, to keep: 0, to ask: 0. 1 will fail."}));
    result = run(withItems({"--install"}));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, lines({"Could not install " + refused,
                                 "Installed: 0, replaced: 0, kept: 0, failed: 1."}));
    EXPECT_EQ(treeSnapshot(dest + "Data"), before);
    result = run(withItems({"--list"}));
    EXPECT_TRUE(result.out.endsWith(lines({"Destination folder: " + dest})))
        << result.out.toStdString();
}

// Shows that an add-on whose path in the destination folder would pass the
// system's limit, though it fits in the installer item folder, is listed
// there but not installed: the plan and the pass refuse it with the same
// reason, and nothing is made for it.
TEST_F(CommandLineDestinationTest, PathTooLongForTheDestinationIsRefused) {
    offer("Tool");
    const qsizetype itemsBytes = QFile::encodeName(items).size();
    const qsizetype destBytes = QFile::encodeName(dest).size();
    ASSERT_GT(destBytes, itemsBytes + 2);
    // Folders of 200 bytes, then a file that brings the whole path in the
    // destination folder to the limit exactly.
    const qsizetype nameBytes = PATH_MAX - 1 - destBytes;
    QStringList folders;
    qsizetype used = 0;
    while (nameBytes - used > 255) {
        folders << QString(200, 'f');
        used += 201;
    }
    const QString file(nameBytes - used, 'n');
    ASSERT_TRUE(QDir().mkpath(items));
    makeFolderChain(items, folders, QFile::encodeName(file));
    const QString name = (folders + QStringList{file}).join('/');
    ASSERT_EQ(QFile::encodeName(name).size(), nameBytes);

    runResult result = run(withItems({"--list"}));
    EXPECT_TRUE(result.out.contains("\n  " + name + '\n')) << "not offered";
    const QString refused =
        "\"" + name + "\": its path in the destination folder is longer than the system allows.";
    result = run(withItems({"--install", "--dry-run"}));
    EXPECT_EQ(result.out,
              lines({"Would install \"Tool\" (new).", "Would not install " + refused,
                     "To install: 1, to replace: 0, to keep: 0, to ask: 0. 1 will fail."}));
    result = run(withItems({"--install"}));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, lines({"Installed \"Tool\".", "Could not install " + refused,
                                 "Installed: 1, replaced: 0, kept: 0, failed: 1."}));
    EXPECT_EQ(folderEntries(dest), QStringList({"Tool"}));
    removeTree(items + folders.value(0));
}

// Shows that names the list cannot hold (not UTF-8) are said, with their
// count, by --list under each folder, by --install and --uninstall, and
// that acting on all of them then gives status 1, while acting on a named
// add-on does not.
TEST_F(CommandLineDestinationTest, UnlistedNamesAreCounted) {
    offer("Tool");
    writeRawFile(QFile::encodeName(items) + "bad\xff", "not UTF-8");
    writeRawFile(QFile::encodeName(items) + "worse\xfe", "not UTF-8");
    install("Installed", 0);
    writeRawFile(QFile::encodeName(dest) + "gone\xff", "not UTF-8");
    const QString two =
        "2 file(s) could not be listed: their names are not valid UTF-8 or are too long.";
    const QString one =
        "1 file(s) could not be listed: their names are not valid UTF-8 or are too long.";
    runResult result = run(withItems({"--list"}));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              lines({"Installer item folder: " + root.path() + "/Installer Item", "  Tool", two,
                     "Destination folder: " + dest, "  Installed", one}));
    result = run(withItems({"--install", "--dry-run"}));
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.endsWith(two + '\n')) << result.out.toStdString();
    result = run(withItems({"--install", "Tool"}));
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.endsWith(two + '\n')) << result.out.toStdString();
    result = run(withItems({"--install"}));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out,
              lines({"Replaced \"Tool\".", "Installed: 0, replaced: 1, kept: 0, failed: 0.", two}));
    result = run(withItems({"--uninstall"}));
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.endsWith(one + '\n')) << result.out.toStdString();
}

// Shows that copies dated within the same second are the same date (as
// `cmake --install` keeps times to the second while `cp -a` keeps them to
// the nanosecond), so that the default policy replaces without asking; and
// that a copy newer by its whole seconds is asked about.
TEST_F(CommandLineDestinationTest, DatesCompareAtWholeSeconds) {
    offer("Same");
    offer("Newer");
    writeFile(dest + "Same", "cp -a");
    setFileDate(dest + "Same", sourceDate.addMSecs(670));
    writeFile(dest + "Newer", "a second later");
    setFileDate(dest + "Newer", sourceDate.addMSecs(1000));
    const runResult result = run(withItems({"--install"}));
    EXPECT_EQ(result.out, lines({"Kept the installed \"Newer\".", "Replaced \"Same\".",
                                 "Installed: 0, replaced: 1, kept: 1, failed: 0."}));
}

} // namespace
