// Shows the install pass on real files under the temporary home: the check
// phase with its replace policy and questions, then the copy phase and the
// end notice.
#include "install_fixture.h"
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

class InstallPassTest : public installFixture {};

enum class relation { missing, newer, same, older };

struct policyCase {
    qint64 instKind;
    relation installed; // the installed copy's date against the add-on's
    int answer;         // the answer given when asked
    bool asks;
    bool replaced;
};

class InstallPolicyTest : public InstallPassTest, public testing::WithParamInterface<policyCase> {};

TEST_P(InstallPolicyTest, FollowsPolicyTable) {
    const policyCase& c = GetParam();
    offer("Tool", "new");
    if (c.installed != relation::missing) {
        const int hours = c.installed == relation::newer   ? 1
                          : c.installed == relation::older ? -1
                                                           : 0;
        install("Tool", "old", sourceDate.addSecs(hours * 3600));
    }
    session.instKind = c.instKind;
    startPass();

    if (c.asks) {
        ASSERT_EQ(sheets.sheets.size(), 1u);
        EXPECT_EQ(sheets.last().texts.title, "Same name new version exists. Replace it?");
        // Nothing is copied before the answer.
        EXPECT_EQ(readFile(dest + "Tool"), "old");
        EXPECT_FALSE(session.finFlg);
        ASSERT_TRUE(sheets.answer(c.answer));
    }
    ASSERT_TRUE(endNoticeShown());
    EXPECT_EQ(sheets.sheets.size(), c.asks ? 2u : 1u);
    EXPECT_TRUE(session.finFlg);
    EXPECT_EQ(readFile(dest + "Tool"), c.replaced ? "new" : "old");
    EXPECT_EQ(list.getAddonEnbl(0), c.replaced ? "1" : "0");
    if (c.replaced) {
        EXPECT_EQ(fileDate(dest + "Tool"), sourceDate);
    }
    EXPECT_EQ(services.waits, 0);
}

constexpr int dontReplace = alertDefaultReturn;
constexpr int replace = alertOtherReturn;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, InstallPolicyTest, testing::Values(
    policyCase{replaceAll, relation::newer,   0,           false, true},
    policyCase{replaceAll, relation::same,    0,           false, true},
    policyCase{replaceAll, relation::older,   0,           false, true},
    policyCase{keepAll,    relation::newer,   0,           false, false},
    policyCase{keepAll,    relation::same,    0,           false, false},
    policyCase{keepAll,    relation::older,   0,           false, false},
    policyCase{keepAll,    relation::missing, 0,           false, true},
    policyCase{askAll,     relation::newer,   dontReplace, true,  false},
    policyCase{askAll,     relation::newer,   replace,     true,  true},
    policyCase{askAll,     relation::same,    dontReplace, true,  false},
    policyCase{askAll,     relation::same,    replace,     true,  true},
    policyCase{askAll,     relation::older,   dontReplace, true,  false},
    policyCase{askAll,     relation::older,   replace,     true,  true},
    policyCase{askAll,     relation::missing, 0,           false, true},
    policyCase{keepNewer,  relation::newer,   0,           false, false},
    policyCase{keepNewer,  relation::same,    0,           false, true},
    policyCase{keepNewer,  relation::older,   0,           false, true},
    policyCase{askNewer,   relation::newer,   dontReplace, true,  false},
    policyCase{askNewer,   relation::newer,   replace,     true,  true},
    policyCase{askNewer,   relation::same,    0,           false, true},
    policyCase{askNewer,   relation::older,   0,           false, true},
    policyCase{-1,         relation::newer,   0,           false, true},
    policyCase{5,          relation::newer,   0,           false, true},
    policyCase{99,         relation::older,   0,           false, true}));
// clang-format on

// Shows two questions one after the other in list order, each answer
// applied to its own add-on, and no copy before the last answer.
TEST_F(InstallPassTest, TwoQuestionsInListOrder) {
    for (const char* name : {"A", "B", "C"}) {
        offer(name, "new");
        install(name, "old", sourceDate.addDays(1));
    }
    install("C", "old", sourceDate.addDays(-1));
    startPass();
    ASSERT_EQ(sheets.sheets.size(), 1u);
    EXPECT_EQ(session.preCount, 0);
    ASSERT_TRUE(sheets.answer(dontReplace));
    ASSERT_EQ(sheets.sheets.size(), 2u);
    EXPECT_EQ(sheets.last().texts.title, "Same name new version exists. Replace it?");
    EXPECT_EQ(session.preCount, 1);
    EXPECT_EQ(list.getAddonEnbl(0), "0");
    for (const char* name : {"A", "B", "C"}) {
        EXPECT_EQ(readFile(dest + name), "old") << name;
    }
    ASSERT_TRUE(sheets.answer(replace));
    ASSERT_TRUE(endNoticeShown());
    EXPECT_EQ(sheets.sheets.size(), 3u);
    EXPECT_EQ(readFile(dest + "A"), "old");
    EXPECT_EQ(readFile(dest + "B"), "new");
    EXPECT_EQ(readFile(dest + "C"), "new");
}

// Shows that an empty list, or nothing ticked, still makes the destination
// folder and shows the end notice.
TEST_F(InstallPassTest, EmptyListStillMakesFolderAndNotice) {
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

// Shows that with no destination folder nothing is asked, even under
// askAll, and every ticked add-on lands in the new folder, subfolders made.
TEST_F(InstallPassTest, MissingDestinationAsksNothing) {
    offer("Tool", "tool");
    offer("Sub/Deep/Inner", "inner");
    offer("Skipped", "skipped");
    session.instKind = askAll;
    list.getInstallerItem();
    ASSERT_EQ(list.getAddonName(0), "Skipped");
    list.setAddonEnbl(0, "0");
    session.itemInstall();
    ASSERT_EQ(sheets.sheets.size(), 1u);
    ASSERT_TRUE(endNoticeShown());
    EXPECT_EQ(sheets.last().texts.message, "Push Done Button to Terminate This Application.");
    EXPECT_EQ(readFile(dest + "Tool"), "tool");
    EXPECT_EQ(readFile(dest + "Sub/Deep/Inner"), "inner");
    EXPECT_FALSE(QFile::exists(dest + "Skipped"));
}

// Shows that an add-on in a subfolder that the destination folder lacks is
// installed, the subfolder made below the existing destination folder.
TEST_F(InstallPassTest, SubfolderAddonMakesItsFolder) {
    install("Other", "other", sourceDate);
    offer("Sub/Tool", "tool");
    startPass();
    ASSERT_TRUE(endNoticeShown());
    EXPECT_EQ(readFile(dest + "Sub/Tool"), "tool");
    EXPECT_EQ(readFile(dest + "Other"), "other");
    EXPECT_EQ(sheets.last().texts.message, "Push Done Button to Terminate This Application.");
}

// Shows that installing the same add-on again finds the same date and, under
// askNewer, replaces it without a question, keeping its permissions.
TEST_F(InstallPassTest, ReinstallFindsSameDate) {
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

// Shows that a folder in the way is replaced by the add-on, then removed,
// with the one-second wait after it, and nothing else is left.
TEST_F(InstallPassTest, FolderInTheWayIsReplaced) {
    offer("Tool", "tool");
    writeFile(dest + "Tool/inside", "x");
    session.instKind = replaceAll;
    startPass();
    ASSERT_TRUE(endNoticeShown());
    EXPECT_EQ(readFile(dest + "Tool"), "tool");
    EXPECT_EQ(services.waits, 1);
    EXPECT_EQ(folderEntries(dest), QStringList({"Tool"}));
}

// Shows that a copy that fails where a folder is in the way keeps the
// folder whole, and that no wait is made.
TEST_F(InstallPassTest, FailedCopyKeepsFolder) {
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
    EXPECT_EQ(services.waits, 0);
}

// Shows that what an interrupted pass left (a copy, a folder on its way
// out) is never listed, and that the next pass of either kind removes it
// and nothing else.
TEST_F(InstallPassTest, NextPassRemovesLeftovers) {
    for (const bool uninstall : {false, true}) {
        SCOPED_TRACE(uninstall ? "uninstall" : "install");
        writeFile(dest + ".installing-Ab12Cd", "copy");
        writeFile(dest + "Sub/.installing-Xy98Zz/inside", "folder");
        writeFile(dest + "Sub/.installing-x", "an add-on");
        writeFile(dest + "Sub/Tool", "tool");
        list.getUninstallerItem(session.destFullPath);
        EXPECT_EQ(list.getAddonCount(), 2);
        EXPECT_EQ(list.getAddonName(0), "Sub/.installing-x");
        EXPECT_EQ(list.getAddonName(1), "Sub/Tool");
        for (qint64 index = 0; index < list.getAddonCount(); ++index) {
            list.setAddonEnbl(index, "0");
        }
        if (uninstall) {
            session.itemUninstall();
        } else {
            session.itemInstall();
        }
        EXPECT_EQ(folderEntries(dest), QStringList({"Sub"}));
        EXPECT_EQ(folderEntries(dest + "Sub"), QStringList({".installing-x", "Tool"}));
    }
}

// Shows that an add-on whose folder in the destination folder is a
// symbolic link is not installed through it, as the uninstall list does
// not enter it, and that the reason says so.
TEST_F(InstallPassTest, LinkedFolderIsNotInstalledThrough) {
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
TEST_F(InstallPassTest, FailedCopyKeepsInstalledCopy) {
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
TEST_F(InstallPassTest, VanishedSourceIsReported) {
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

// Shows that each press of the start button begins at the first add-on,
// and that add-ons unticked by an earlier pass stay unticked.
TEST_F(InstallPassTest, NewPassStartsAtFirstAddon) {
    offer("A", "new");
    offer("B", "new");
    install("A", "old", sourceDate.addDays(1));
    startPass();
    ASSERT_TRUE(sheets.answer(dontReplace));
    ASSERT_TRUE(endNoticeShown());
    EXPECT_EQ(session.preCount, 2);
    session.itemInstall();
    EXPECT_EQ(sheets.sheets.size(), 3u);
    ASSERT_TRUE(endNoticeShown());
    EXPECT_EQ(list.getAddonEnbl(0), "0");
    EXPECT_EQ(readFile(dest + "A"), "old");
}

// Shows that without a sheet host the question is answered "Don't Replace"
// from the event loop, so an unattended pass never replaces a newer copy.
TEST_F(InstallPassTest, NoHostKeepsNewerCopy) {
    session.sheetHost = nullptr;
    offer("Tool", "new");
    install("Tool", "old", sourceDate.addDays(1));
    startPass();
    EXPECT_FALSE(session.finFlg);
    ASSERT_TRUE(runEventsUntil([this] { return session.finFlg; }));
    EXPECT_EQ(readFile(dest + "Tool"), "old");
    EXPECT_EQ(list.getAddonEnbl(0), "0");
}

} // namespace
