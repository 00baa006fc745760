// The replace policy: what the check phase does with an add-on whose name
// is already taken in the destination folder.
#pragma once
#include <QtGlobal>

// The policies, numbered as the option sheet's rows. instKind holds the
// number of a row, which replacePolicyOf reads as a policy.
enum replacePolicy : qint64 {
    replaceAll = 0,
    keepAll = 1,
    askAll = 2,
    keepNewer = 3,
    askNewer = 4
};

// What itemExists finds in the destination folder for an add-on.
enum class itemExistsResult : qint64 {
    itemMissing = -1,   // nothing of that name is installed
    installedNewer = 0, // the installed copy has the later creation date
    installedAsNewOrOlder = 1,
};

// What the check phase does with a ticked add-on.
enum class replaceDecision { keepTicked, untick, ask };

// The policy of instKind: the policy of that row, replaceAll for a number
// outside 0 to 4 (no row chosen, say).
replacePolicy replacePolicyOf(qint64 instKind);

// The decision for policy and itemExists result exists; itemMissing (or any
// value but installedNewer and installedAsNewOrOlder) keeps the add-on ticked.
replaceDecision decideReplace(replacePolicy policy, itemExistsResult exists);
