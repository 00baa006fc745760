// Shows one add-on's file work, fileDeleteAndCopy: on its own, over files
// alone, what it refuses and why; and in real passes, how it replaces a
// file, sends a folder in the way to the Trash, makes the add-on's folder,
// never goes through a linked folder and keeps the installed copy when the
// copy fails.
#include "addon_copy.h"
#include "install_fixture.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <deque>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <vector>

namespace {

struct addonCase {
    const char* what;
    const char* destination; // below the test's folder, or "" for none
    const char* name;
    const char* reason; // empty when the add-on is installed
};

class AddonCopyCaseTest : public testing::TestWithParam<addonCase> {};

// Shows that fileDeleteAndCopy needs no session: given the destination
// folder, it installs the add-on, or refuses with its reason and changes
// nothing at all (the working folder included, where a relative path would lead).
TEST_P(AddonCopyCaseTest, InstallsOrRefusesWithItsReason) {
    const addonCase& c = GetParam();
    QTemporaryDir root(testHome() + "/addon-XXXXXX");
    ASSERT_TRUE(root.isValid());
    const QString items = root.path() + "/Installer Item";
    const QString dest = root.path() + "/dest/";
    writeFile(items + "/Tool", "tool");
    writeFile(items + "/Sub/Tool", "sub tool");
    writeFile(items + "/Linked/Tool", "linked tool");
    writeFile(items + "/Blocked/Tool", "blocked tool");
    writeFile(dest + "Blocked", "a file where the folder would go");
    ASSERT_TRUE(QDir().mkpath(root.path() + "/elsewhere"));
    ASSERT_TRUE(QFile::link(root.path() + "/elsewhere", dest + "Linked"));
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    const QStringList before = treeSnapshot(root.path());

    desktopServices services;
    const QString destination =
        *c.destination ? QString(c.destination).replace("$dest", dest) : QString();
    QString reason;
    const bool installed =
        fileDeleteAndCopy(services, destination, items, QString::fromUtf8(c.name), &reason) !=
        addonOutcome::failed;
    EXPECT_EQ(reason, QString::fromUtf8(c.reason)) << c.what;
    if (*c.reason) {
        EXPECT_FALSE(installed) << c.what;
        EXPECT_EQ(treeSnapshot(root.path()), before) << c.what;
        return;
    }
    EXPECT_TRUE(installed) << c.what;
    EXPECT_EQ(readFile(dest + c.name), readFile(items + '/' + c.name)) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, AddonCopyCaseTest, testing::Values(
    addonCase{"new",            "$dest",    "Tool",         ""},
    addonCase{"new subfolder",  "$dest",    "Sub/Tool",     ""},
    addonCase{"no destination", "",         "Tool",         "there is no destination folder."},
    addonCase{"relative",       "dest/",    "Tool",         "there is no destination folder."},
    addonCase{"linked folder",  "$dest",    "Linked/Tool",  "its folder \"Linked\" is a symbolic link."},
    addonCase{"file in the way","$dest",    "Blocked/Tool", "its folder \"Blocked\" is not a folder."},
    addonCase{"no source",      "$dest",    "Gone",         "the copy failed (No such file or directory)."}));
// clang-format on

class AddonCopyTest : public installFixture {};

// Shows that an add-on in a subfolder that the destination folder lacks is
// installed, the subfolder made below the existing destination folder.
TEST_F(AddonCopyTest, SubfolderAddonMakesItsFolder) {
    install("Other", "other", sourceDate);
    offer("Sub/Tool", "tool");
    startPass();
    ASSERT_TRUE(endNoticeShown());
    EXPECT_EQ(readFile(dest + "Sub/Tool"), "tool");
    EXPECT_EQ(readFile(dest + "Other"), "other");
    EXPECT_EQ(sheets.last().texts.message, "Push Done Button to Terminate This Application.");
}

// Shows that a folder in the way is replaced by the add-on and goes to the
// Trash whole, from where its info file puts it back at its own path; that
// the account and the end notice say so; and nothing else is left.
TEST_F(AddonCopyTest, FolderInTheWayGoesToTheTrash) {
    offer("Tool", "tool");
    writeFile(dest + "Tool/notes.txt", "user data");
    session.instKind = replaceAll;
    startPass();
    ASSERT_TRUE(endNoticeShown());
    EXPECT_EQ(readFile(dest + "Tool"), "tool");
    EXPECT_EQ(folderEntries(dest), QStringList({"Tool"}));
    EXPECT_EQ(readFile(files.trash + "/files/Tool/notes.txt"), "user data");
    EXPECT_EQ(trashInfoPath(files.trash + "/info/Tool.trashinfo"), dest + "Tool");
    ASSERT_EQ(session.account.entries.size(), 1u);
    EXPECT_EQ(session.account.entries[0].outcome, addonOutcome::replacedFolder);
    EXPECT_EQ(sheets.last().texts.informativeText,
              "Installed: 0, replaced: 1, kept: 0, failed: 0. 1 folder(s) in the way were moved to "
              "the Trash.");
    EXPECT_EQ(sheets.last().texts.detailedText,
              "Replaced, the folder in the way moved to the Trash:\n  Tool");
}

// Shows that a folder that cannot go to the Trash is not replaced: the
// add-on fails with the reason and the folder stays as it was.
TEST_F(AddonCopyTest, FolderThatCannotBeTrashedStays) {
    offer("Tool", "tool");
    writeFile(dest + "Tool/notes.txt", "user data");
    // A file where the Trash would be: it cannot be made.
    writeFile(files.trash, "in the way");
    session.instKind = replaceAll;
    startPass();
    ASSERT_TRUE(endNoticeShown());
    ASSERT_EQ(session.installFailures.size(), 1);
    EXPECT_TRUE(session.installFailures[0].startsWith(
        "Could not install \"Tool\": the folder in its place could not be moved to the Trash ("))
        << session.installFailures[0].toStdString();
    EXPECT_EQ(readFile(dest + "Tool/notes.txt"), "user data");
    EXPECT_EQ(folderEntries(dest), QStringList({"Tool"}));
    EXPECT_EQ(folderEntries(dest + "Tool"), QStringList({"notes.txt"}));
}

// Shows that a copy that fails where a folder is in the way keeps the
// folder whole, and that no wait is made.
TEST_F(AddonCopyTest, FailedCopyKeepsFolder) {
    offer("Tool", "tool");
    writeFile(dest + "Tool/inside", "x");
    session.instKind = replaceAll;
    list.getInstallerItem();
    ASSERT_TRUE(QFile::remove(items + "Tool"));
    session.itemInstall();
    ASSERT_TRUE(endNoticeShown());
    EXPECT_EQ(session.installFailures,
              QStringList({"Could not install \"Tool\": the copy failed (No such file or "
                           "directory)."}));
    EXPECT_EQ(readFile(dest + "Tool/inside"), "x");
    EXPECT_EQ(folderEntries(dest), QStringList({"Tool"}));
    EXPECT_FALSE(QFile::exists(files.trash));
}

// Shows that an add-on whose folder in the destination folder is a
// symbolic link is not installed through it, as the uninstall list does
// not enter it, and that the reason says so.
TEST_F(AddonCopyTest, LinkedFolderIsNotInstalledThrough) {
    const QString elsewhere = root.path() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(dest));
    ASSERT_TRUE(QFile::link(elsewhere, dest + "Sub"));
    offer("Sub/Deep/Tool", "tool");
    offer("Top", "top");
    startPass();
    ASSERT_TRUE(endNoticeShown());
    EXPECT_EQ(session.installFailures,
              QStringList({"Could not install \"Sub/Deep/Tool\": its folder \"Sub\" is a "
                           "symbolic link."}));
    EXPECT_TRUE(folderEntries(elsewhere).isEmpty());
    EXPECT_EQ(readFile(dest + "Top"), "top");
    list.getUninstallerItem(session.destFullPath);
    EXPECT_EQ(list.getAddonCount(), 1);
    EXPECT_EQ(list.getAddonName(0), "Top");
}

// Shows that a copy that fails keeps the installed copy as it was, leaves
// no auxiliary file, lets the other add-ons install and is named in the end
// notice. The failure is real: a file-size limit stops the copy midway.
TEST_F(AddonCopyTest, FailedCopyKeepsInstalledCopy) {
    offer("Big", QByteArray(256 * 1024, 'n'));
    offer("Small", "small");
    install("Big", "installed", sourceDate.addDays(-1));
    const QStringList before = folderEntries(dest);
    list.getInstallerItem();

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 64 * 1024;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    session.itemInstall();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    ASSERT_TRUE(endNoticeShown());
    EXPECT_EQ(readFile(dest + "Big"), "installed");
    EXPECT_EQ(readFile(dest + "Small"), "small");
    EXPECT_EQ(folderEntries(dest), QStringList({"Big", "Small"}));
    ASSERT_EQ(before, QStringList({"Big"}));
    EXPECT_EQ(sheets.last().texts.informativeText,
              "Installed: 1, replaced: 0, kept: 0, failed: 1.\n"
              "Could not install \"Big\": the copy failed (File too large).");
    EXPECT_EQ(session.installFailures.size(), 1);
    EXPECT_TRUE(session.finFlg);
}

// Shows that an add-on whose source vanished after the scan is reported and
// the others are installed.
TEST_F(AddonCopyTest, VanishedSourceIsReported) {
    offer("Gone", "gone");
    offer("Kept", "kept");
    list.getInstallerItem();
    ASSERT_TRUE(QFile::remove(items + "Gone"));
    session.itemInstall();
    ASSERT_TRUE(endNoticeShown());
    EXPECT_EQ(readFile(dest + "Kept"), "kept");
    EXPECT_FALSE(QFile::exists(dest + "Gone"));
    EXPECT_TRUE(sheets.last().texts.informativeText.contains("Could not install \"Gone\""));
    EXPECT_EQ(folderEntries(dest), QStringList({"Kept"}));
}

// Shows that a batch announces each add-on before it begins it, installs
// the ones it began (the failed one with its reason) and, once stopped,
// begins no other: that one keeps its installed copy and is not begun.
TEST_F(AddonCopyTest, BatchStopsBeforeTheNextAddonAndPlacesWhatItBegan) {
    offer("A", "new A");
    offer("B", "new B");
    offer("C", "new C");
    install("A", "old A", sourceDate);
    install("C", "old C", sourceDate);
    ASSERT_TRUE(QDir().mkpath(dest));
    std::deque<addonCopy> addons(4);
    const char* names[] = {"A", "Gone", "B", "C"};
    for (std::size_t k = 0; k < addons.size(); ++k) {
        addons[k].name = names[k];
    }
    std::atomic<bool> stop{false};
    std::vector<std::size_t> begun;
    installAddonBatch(services, dest, items, addons, stop, [&](std::size_t k) {
        begun.push_back(k);
        // Asked while B is in hand: B is still placed, C not begun.
        stop = k == 2;
    });
    EXPECT_EQ(begun, std::vector<std::size_t>({0, 1, 2}));
    EXPECT_EQ(addons[0].outcome, addonOutcome::replaced);
    EXPECT_EQ(addons[1].outcome, addonOutcome::failed);
    EXPECT_EQ(addons[1].reason, "the copy failed (No such file or directory).");
    EXPECT_EQ(addons[2].outcome, addonOutcome::installed);
    EXPECT_FALSE(addons[3].begun);
    EXPECT_EQ(readFile(dest + "A"), "new A");
    EXPECT_EQ(readFile(dest + "B"), "new B");
    EXPECT_EQ(readFile(dest + "C"), "old C");
    EXPECT_EQ(folderEntries(dest), QStringList({"A", "B", "C"}));
}

// Shows that a process that may open few files still installs a whole
// batch: the batch holds no more copies than it can keep open, and the rest
// are left for the next batch, not failed ("Too many open files").
TEST_F(AddonCopyTest, BatchHoldsNoMoreCopiesThanItCanKeepOpen) {
    ASSERT_TRUE(QDir().mkpath(dest));
    QStringList names;
    for (std::size_t k = 0; k < batchAddons; ++k) {
        names << QString::asprintf("Tool%03zu", k);
        offer(names.back(), names.back().toUtf8());
    }
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit few = saved;
    few.rlim_cur = 160;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
    const std::atomic<bool> stop{false};
    for (qsizetype done = 0; done < names.size();) {
        std::deque<addonCopy> rest(static_cast<std::size_t>(names.size() - done));
        for (std::size_t k = 0; k < rest.size(); ++k) {
            rest[k].name = names[done + static_cast<qsizetype>(k)];
        }
        installAddonBatch(services, dest, items, rest, stop, nullptr);
        qsizetype begun = 0;
        for (const addonCopy& addon : rest) {
            if (!addon.begun) {
                break;
            }
            EXPECT_EQ(addon.outcome, addonOutcome::installed)
                << addon.name.toStdString() << ": " << addon.reason.toStdString();
            ++begun;
        }
        ASSERT_GT(begun, 0);
        ASSERT_LT(begun, names.size()) << "one batch held every copy";
        done += begun;
    }
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(folderEntries(dest), names);
    EXPECT_EQ(readFile(dest + "Tool127"), "Tool127");
}

} // namespace
