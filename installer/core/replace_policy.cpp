// The replace policy table of the check phase.
#include "replace_policy.h"

replacePolicy replacePolicyOf(qint64 instKind) {
    if (instKind < replaceAll || instKind > askNewer) {
        return replaceAll;
    }
    return static_cast<replacePolicy>(instKind);
}

replaceDecision decideReplace(replacePolicy policy, itemExistsResult exists) {
    if (exists != itemExistsResult::installedNewer &&
        exists != itemExistsResult::installedAsNewOrOlder) {
        return replaceDecision::keepTicked;
    }
    const bool newer = exists == itemExistsResult::installedNewer;
    switch (policy) {
    case replaceAll:
        return replaceDecision::keepTicked;
    case keepAll:
        return replaceDecision::untick;
    case askAll:
        return replaceDecision::ask;
    case keepNewer:
        return newer ? replaceDecision::untick : replaceDecision::keepTicked;
    case askNewer:
        return newer ? replaceDecision::ask : replaceDecision::keepTicked;
    }
    // A number cast to a policy outside the rows, as replacePolicyOf reads it.
    return replaceDecision::keepTicked;
}
