// Shows that the plan of each pass is what the pass then does: for every
// replace policy and every installed state, the same add-ons, the same
// decisions, the questions in the same order, the same failures with the
// same reasons; and that planning changes nothing.
#include "pass_fixture.h"
#include <QDir>
#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using enum planAction;

const QDateTime sourceDate = QDateTime(QDate(2022, 5, 6), QTime(9, 0), Qt::UTC);

class PassPlanTest : public testing::Test {
protected:
    void offer(const QString& name) { files.offer(name, "offered " + name.toUtf8(), sourceDate); }
    void install(const QString& name, int hours) {
        files.install(name, "installed " + name.toUtf8(), sourceDate.addSecs(hours * 3600));
    }
    QStringList flags() const {
        QStringList result;
        for (qint64 index = 0; index < list.getAddonCount(); ++index) {
            result << list.getAddonEnbl(index);
        }
        return result;
    }
    // The plan, checked to have changed no flag and no file on the way.
    passPlan planWithoutChanges(bool uninstall) {
        const QStringList flagsBefore = flags();
        const QStringList itemsBefore = treeSnapshot(files.items);
        const QStringList homeBefore = treeSnapshot(testHome());
        passPlan plan = uninstall ? session.planUninstall() : session.planInstall();
        EXPECT_EQ(flags(), flagsBefore);
        EXPECT_EQ(treeSnapshot(files.items), itemsBefore);
        EXPECT_EQ(treeSnapshot(testHome()), homeBefore);
        EXPECT_TRUE(sheets.sheets.empty());
        EXPECT_FALSE(session.finFlg);
        return plan;
    }

    desktopServices services;
    passFixture files{services};
    const QString& items = files.items;
    const QString& dest = files.dest;
    listController& list = files.list;
    recordingSheetHost& sheets = files.sheets;
    installerSession& session = files.session;
};

// What the pass did, as the plan names it: after a question, replaced and
// kept are both the answer to an "ask"; a failure is what the plan refused.
planAction asPlanned(addonOutcome outcome, bool asked) {
    switch (outcome) {
    case addonOutcome::installed:
        return installNew;
    case addonOutcome::replaced:
        return asked ? ask : replace;
    case addonOutcome::replacedFolder:
        return asked ? ask : replaceFolder;
    case addonOutcome::kept:
        return asked ? ask : keep;
    case addonOutcome::trashed:
        return trash;
    case addonOutcome::failed:
        break;
    }
    return refuse;
}

struct policyRow {
    qint64 instKind;
    bool destinationMade; // false: no destination folder, nothing installed
    planAction newer;     // the installed copy is an hour newer
    planAction same;      // the same date
    planAction older;     // an hour older
};

class InstallPlanTest : public PassPlanTest, public testing::WithParamInterface<policyRow> {};

TEST_P(InstallPlanTest, PlanIsWhatThePassDoes) {
    const policyRow& row = GetParam();
    // List order is name order.
    for (const char* name : {"File/Inside", "Folder", "Fresh", "Link/Inside", "Newer", "Older",
                             "Same", "Sub/Fresh", "Unticked"}) {
        offer(name);
    }
    const std::vector<std::pair<QString, QString>> refused = {
        {"File/Inside", "its folder \"File\" is not a folder."},
        {"Link/Inside", "its folder \"Link\" is a symbolic link."}};
    if (row.destinationMade) {
        install("Newer", 1);
        install("Older", -1);
        install("Same", 0);
        install("Unticked", -1);
        install("File", 0);
        // A folder older than the add-on, and one reached through a link.
        writeFile(dest + "Folder/notes", "the user's");
        const timespec older[2] = {{sourceDate.addSecs(-3600).toSecsSinceEpoch(), 0},
                                   {sourceDate.addSecs(-3600).toSecsSinceEpoch(), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(dest + "Folder").constData(), older, 0), 0);
        writeFile(files.root.path() + "/elsewhere/Inside", "elsewhere");
        ASSERT_TRUE(QFile::link(files.root.path() + "/elsewhere", dest + "Link"));
    }
    session.instKind = row.instKind;
    list.getInstallerItem();
    ASSERT_EQ(list.getAddonName(8), "Unticked");
    list.setAddonEnbl(8, "0");

    const passPlan plan = planWithoutChanges(false);
    std::vector<std::pair<QString, planAction>> planned;
    for (const planEntry& entry : plan.entries) {
        planned.emplace_back(entry.name, entry.action);
    }
    const planAction afterFolder = row.older == replace ? replaceFolder : row.older;
    const std::vector<std::pair<QString, planAction>> expected = {
        {"File/Inside", row.destinationMade ? refuse : installNew},
        {"Folder", row.destinationMade ? afterFolder : installNew},
        {"Fresh", installNew},
        {"Link/Inside", row.destinationMade ? refuse : installNew},
        {"Newer", row.newer},
        {"Older", row.older},
        {"Same", row.same},
        {"Sub/Fresh", installNew}};
    EXPECT_EQ(planned, expected);

    // The pass, answering Replace and Don't Replace in turn.
    QStringList asked;
    bool replaceNext = true;
    session.itemInstall();
    while (!session.finFlg) {
        ASSERT_EQ(sheets.pendingCount(), 1);
        asked << list.getAddonName(session.check.preCount);
        ASSERT_TRUE(sheets.answer(replaceNext ? alertOtherReturn : alertDefaultReturn));
        replaceNext = !replaceNext;
    }
    QStringList plannedQuestions;
    for (const planEntry& entry : plan.entries) {
        if (entry.action == ask) {
            plannedQuestions << entry.name;
        }
    }
    EXPECT_EQ(asked, plannedQuestions);

    ASSERT_EQ(session.account.kind, passKind::install);
    ASSERT_EQ(session.account.entries.size(), plan.entries.size());
    for (std::size_t i = 0; i < plan.entries.size(); ++i) {
        const accountEntry& done = session.account.entries[i];
        const planEntry& entry = plan.entries[i];
        EXPECT_EQ(done.index, entry.index);
        EXPECT_EQ(done.name, entry.name);
        EXPECT_EQ(asPlanned(done.outcome, entry.action == ask), entry.action)
            << entry.name.toStdString() << ": " << done.reason.toStdString();
        EXPECT_EQ(done.reason, entry.reason) << entry.name.toStdString();
        const bool replacedNow = readFile(dest + entry.name) == "offered " + entry.name.toUtf8();
        EXPECT_EQ(replacedNow,
                  done.outcome != addonOutcome::kept && done.outcome != addonOutcome::failed)
            << entry.name.toStdString();
    }
    for (const std::pair<QString, QString>& refusal : refused) {
        const auto found = std::find_if(
            plan.entries.begin(), plan.entries.end(),
            [&refusal](const planEntry& entry) { return entry.name == refusal.first; });
        ASSERT_NE(found, plan.entries.end());
        EXPECT_EQ(found->reason, row.destinationMade ? refusal.second : QString());
    }
    EXPECT_EQ(readFile(dest + "Unticked"), row.destinationMade ? "installed Unticked" : "");
    EXPECT_EQ(session.account.count(addonOutcome::failed), row.destinationMade ? 2 : 0);
    EXPECT_EQ(readFile(files.root.path() + "/elsewhere/Inside"),
              row.destinationMade ? "elsewhere" : "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, InstallPlanTest, testing::Values(
    policyRow{replaceAll, true,  replace,    replace,    replace},
    policyRow{keepAll,    true,  keep,       keep,       keep},
    policyRow{askAll,     true,  ask,        ask,        ask},
    policyRow{keepNewer,  true,  keep,       replace,    replace},
    policyRow{askNewer,   true,  ask,        replace,    replace},
    policyRow{7,          true,  replace,    replace,    replace},
    policyRow{askAll,     false, installNew, installNew, installNew},
    policyRow{keepAll,    false, installNew, installNew, installNew}));
// clang-format on

// Shows the plan's counts.
TEST_F(PassPlanTest, CountsEachAction) {
    for (const char* name : {"A", "B", "C", "D"}) {
        offer(name);
    }
    install("B", 1);
    install("C", 0);
    install("D", 0);
    session.instKind = askNewer;
    list.getInstallerItem();
    const passPlan plan = planWithoutChanges(false);
    EXPECT_EQ(plan.count(installNew), 1);
    EXPECT_EQ(plan.count(ask), 1);
    EXPECT_EQ(plan.count(replace), 2);
    EXPECT_EQ(plan.count(keep), 0);
}

// Shows the uninstall plan against the pass: ticked files that exist go to
// the Trash, in list order; unticked and vanished ones are in neither.
TEST_F(PassPlanTest, UninstallPlanIsWhatThePassDoes) {
    for (const char* name : {"A", "Gone", "Sub/B", "Unticked"}) {
        install(name, 0);
    }
    list.getUninstallerItem(session.destFullPath);
    ASSERT_EQ(list.getAddonName(3), "Unticked");
    list.setAddonEnbl(3, "0");
    ASSERT_TRUE(QFile::remove(dest + "Gone"));

    const passPlan plan = planWithoutChanges(true);
    QStringList planned;
    for (const planEntry& entry : plan.entries) {
        EXPECT_EQ(entry.action, trash);
        planned << entry.name;
    }
    EXPECT_EQ(planned, QStringList({"A", "Sub/B"}));

    session.itemUninstall();
    ASSERT_EQ(session.account.kind, passKind::uninstall);
    QStringList done;
    for (const accountEntry& entry : session.account.entries) {
        EXPECT_EQ(entry.outcome, addonOutcome::trashed)
            << entry.name.toStdString() << ": " << entry.reason.toStdString();
        done << entry.name;
    }
    EXPECT_EQ(done, planned);
    EXPECT_TRUE(QFile::exists(dest + "Unticked"));
}

// The entries as "index name action reason" lines, to compare plans whole.
QStringList planLines(const passPlan& plan) {
    QStringList lines;
    for (const planEntry& entry : plan.entries) {
        lines << QString::number(entry.index) + ' ' + entry.name + ' ' +
                     QString::number(static_cast<int>(entry.action)) + ' ' + entry.reason;
    }
    return lines;
}

// Shows that a plan which follows the ticks one add-on at a time (put, with
// the entry of that add-on alone) is the plan made whole after each change:
// rows go and come back at the start, in the middle and at the end, an entry
// whose add-on changed is replaced in its place, and a change to an add-on the
// pass passes over changes nothing; for both passes.
TEST_F(PassPlanTest, PlanFollowsOneTickAtATime) {
    for (const char* name : {"A", "B", "Sub/C", "D", "E"}) {
        offer(name);
    }
    install("B", 1);
    install("D", 0);
    writeFile(dest + "Sub", "a file where the folder goes");
    session.instKind = askNewer;
    list.getInstallerItem();
    ASSERT_EQ(list.getAddonName(4), "Sub/C");
    passPlan followed = session.planInstall();
    ASSERT_EQ(followed.entries.size(), 5U);
    struct change {
        qint64 index;
        const char* flag;
        planChange expected;
        qsizetype row;
    };
    const std::vector<change> changes = {
        {0, "0", planChange::removed, 0}, {2, "0", planChange::removed, 1},
        {4, "0", planChange::removed, 2}, {2, "0", planChange::none, 1},
        {0, "1", planChange::added, 0},   {4, "1", planChange::added, 3},
        {2, "1", planChange::added, 2},   {3, "1", planChange::replaced, 3},
    };
    for (const change& step : changes) {
        list.setAddonEnbl(step.index, step.flag);
        qsizetype row = -1;
        EXPECT_EQ(followed.put(step.index, session.planInstallEntry(step.index), row),
                  step.expected)
            << step.index << " to " << step.flag;
        EXPECT_EQ(row, step.row) << step.index << " to " << step.flag;
        EXPECT_EQ(planLines(followed), planLines(session.planInstall()))
            << step.index << " to " << step.flag;
    }

    list.getUninstallerItem(session.destFullPath);
    passPlan trashPlan = session.planUninstall();
    ASSERT_EQ(trashPlan.entries.size(), 3U); // B, D and the file Sub
    for (qint64 index = 0; index < list.getAddonCount(); ++index) {
        list.setAddonEnbl(index, "0");
        qsizetype row = -1;
        EXPECT_EQ(trashPlan.put(index, session.planUninstallEntry(index), row),
                  planChange::removed);
        EXPECT_EQ(row, 0);
        EXPECT_EQ(planLines(trashPlan), planLines(session.planUninstall()));
    }
    EXPECT_TRUE(trashPlan.entries.empty());
}

// Shows that without a usable settings file there is no plan, as no pass runs.
TEST_F(PassPlanTest, NoDestinationNoPlan) {
    offer("Tool");
    writeFile(items + "_pref", "\x05");
    session.loadInstallerPref();
    ASSERT_FALSE(session.canRunPass());
    list.getInstallerItem();
    EXPECT_TRUE(session.planInstall().entries.empty());
    EXPECT_TRUE(session.planUninstall().entries.empty());
    EXPECT_FALSE(session.planInstallEntry(0));
    EXPECT_FALSE(session.planUninstallEntry(0));
}

} // namespace
