// Shows the replace policy table, with out-of-range policies as replaceAll.
#include "replace_policy.h"
#include <gtest/gtest.h>

namespace {

using enum replaceDecision;
using enum itemExistsResult;

struct policyRow {
    qint64 instKind;
    replaceDecision newer; // installed copy newer (itemExists 0)
    replaceDecision older; // installed copy as new or older (itemExists 1)
};

class ReplacePolicyTest : public testing::TestWithParam<policyRow> {};

TEST_P(ReplacePolicyTest, DecidesAsTable) {
    const policyRow& row = GetParam();
    const replacePolicy policy = replacePolicyOf(row.instKind);
    EXPECT_EQ(decideReplace(policy, installedNewer), row.newer) << row.instKind;
    EXPECT_EQ(decideReplace(policy, installedAsNewOrOlder), row.older) << row.instKind;
    EXPECT_EQ(decideReplace(policy, itemMissing), keepTicked) << row.instKind;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ReplacePolicyTest, testing::Values(
    policyRow{replaceAll, keepTicked, keepTicked},
    policyRow{keepAll,    untick,     untick},
    policyRow{askAll,     ask,        ask},
    policyRow{keepNewer,  untick,     keepTicked},
    policyRow{askNewer,   ask,        keepTicked},
    policyRow{-1,         keepTicked, keepTicked},
    policyRow{5,          keepTicked, keepTicked},
    policyRow{1000,       keepTicked, keepTicked}));
// clang-format on

} // namespace
