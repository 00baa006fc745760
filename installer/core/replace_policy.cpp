// The replace policy table of the check phase.
#include "replace_policy.h"

replaceDecision decideReplace(qint64 instKind, qint64 exists) {
    if (exists != installedNewer && exists != installedAsNewOrOlder) {
        return replaceDecision::keepTicked;
    }
    const bool newer = exists == installedNewer;
    switch (instKind) {
    case keepAll:
        return replaceDecision::untick;
    case askAll:
        return replaceDecision::ask;
    case keepNewer:
        return newer ? replaceDecision::untick : replaceDecision::keepTicked;
    case askNewer:
        return newer ? replaceDecision::ask : replaceDecision::keepTicked;
    default:
        // replaceAll, and any value outside the option sheet's rows.
        return replaceDecision::keepTicked;
    }
}
