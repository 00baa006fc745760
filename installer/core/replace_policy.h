// The replace policy: what the check phase does with an add-on whose name
// is already taken in the destination folder.
#pragma once
#include <QtGlobal>

// The values of instKind, as the option sheet's rows number them.
enum replacePolicy : qint64 {
    replaceAll = 0,
    keepAll = 1,
    askAll = 2,
    keepNewer = 3,
    askNewer = 4
};

// The results of itemExists.
enum itemExistsResult : qint64 {
    itemMissing = -1,   // nothing of that name is installed
    installedNewer = 0, // the installed copy has the later creation date
    installedAsNewOrOlder = 1,
};

// What the check phase does with a ticked add-on.
enum class replaceDecision { keepTicked, untick, ask };

// The decision for policy instKind and itemExists result exists; a policy
// outside 0 to 4 acts as replaceAll, a result of -1 (or any other value
// but 0 and 1) keeps the add-on ticked.
replaceDecision decideReplace(qint64 instKind, qint64 exists);
