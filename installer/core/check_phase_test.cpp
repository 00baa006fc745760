// Shows the check phase of the install pass on real files under the
// temporary home: the replace policy for every kind of installed copy, the
// questions one after the other, no question where nothing is installed, and
// a new pass from the first add-on.
#include "install_fixture.h"
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

class CheckPhaseTest : public installFixture {};

enum class relation { missing, newer, same, older };

struct policyCase {
    qint64 instKind;
    relation installed; // the installed copy's date against the add-on's
    int answer;         // the answer given when asked
    bool asks;
    bool replaced;
};

class CheckPhasePolicyTest : public CheckPhaseTest,
                             public testing::WithParamInterface<policyCase> {};

TEST_P(CheckPhasePolicyTest, FollowsPolicyTable) {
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
}

constexpr int dontReplace = alertDefaultReturn;
constexpr int replace = alertOtherReturn;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CheckPhasePolicyTest, testing::Values(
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

struct secondsCase {
    int offeredMs;   // the offered copy's date, in ms after a whole second
    int installedMs; // the installed copy's
    itemExistsResult expected;
};

class WholeSecondsTest : public CheckPhaseTest, public testing::WithParamInterface<secondsCase> {};

// Shows that the dates compare at whole seconds: an installed copy is newer
// only when it is newer by its whole second, so that a copy whose time kept
// its fraction of a second (cp -a) beside one that lost it (cmake --install)
// is the same date, and askNewer replaces it without a question.
TEST_P(WholeSecondsTest, InstalledIsNewerOnlyByItsWholeSecond) {
    const secondsCase& c = GetParam();
    offer("Tool", "new", sourceDate.addMSecs(c.offeredMs));
    install("Tool", "old", sourceDate.addMSecs(c.installedMs));
    EXPECT_EQ(itemExists(services, dest, "Tool", items + "Tool"), c.expected);
    startPass();
    const bool asked = c.expected == itemExistsResult::installedNewer;
    ASSERT_EQ(sheets.sheets.size(), 1u);
    EXPECT_EQ(endNoticeShown(), !asked);
    EXPECT_EQ(readFile(dest + "Tool"), asked ? "old" : "new");
}

constexpr itemExistsResult newer = itemExistsResult::installedNewer;
constexpr itemExistsResult notNewer = itemExistsResult::installedAsNewOrOlder;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, WholeSecondsTest, testing::Values(
    secondsCase{0,    670,   notNewer},
    secondsCase{0,    999,   notNewer},
    secondsCase{0,    1000,  newer},
    secondsCase{990,  1000,  newer},
    secondsCase{990,  10,    notNewer},
    secondsCase{500,  -500,  notNewer},
    secondsCase{0,    -1,    notNewer}));
// clang-format on

// Shows two questions one after the other in list order, each answer
// applied to its own add-on, and no copy before the last answer.
TEST_F(CheckPhaseTest, TwoQuestionsInListOrder) {
    for (const char* name : {"A", "B", "C"}) {
        offer(name, "new");
        install(name, "old", sourceDate.addDays(1));
    }
    install("C", "old", sourceDate.addDays(-1));
    startPass();
    ASSERT_EQ(sheets.sheets.size(), 1u);
    EXPECT_EQ(session.check.preCount, 0);
    ASSERT_TRUE(sheets.answer(dontReplace));
    ASSERT_EQ(sheets.sheets.size(), 2u);
    EXPECT_EQ(sheets.last().texts.title, "Same name new version exists. Replace it?");
    EXPECT_EQ(session.check.preCount, 1);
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

// Shows that with no destination folder nothing is asked, even under
// askAll, and every ticked add-on lands in the new folder, subfolders made.
TEST_F(CheckPhaseTest, MissingDestinationAsksNothing) {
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

// Shows that each press of the start button begins at the first add-on,
// and that add-ons unticked by an earlier pass stay unticked.
TEST_F(CheckPhaseTest, NewPassStartsAtFirstAddon) {
    offer("A", "new");
    offer("B", "new");
    install("A", "old", sourceDate.addDays(1));
    startPass();
    ASSERT_TRUE(sheets.answer(dontReplace));
    ASSERT_TRUE(endNoticeShown());
    EXPECT_EQ(session.check.preCount, 2);
    session.itemInstall();
    EXPECT_EQ(sheets.sheets.size(), 3u);
    ASSERT_TRUE(endNoticeShown());
    EXPECT_EQ(list.getAddonEnbl(0), "0");
    EXPECT_EQ(readFile(dest + "A"), "old");
}

// Shows that without a sheet host the question is answered "Don't Replace"
// from the event loop, so an unattended pass never replaces a newer copy.
TEST_F(CheckPhaseTest, NoHostKeepsNewerCopy) {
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
