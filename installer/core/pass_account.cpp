// The account of a pass.
#include "pass_account.h"
#include <algorithm>

void passAccount::record(qint64 index, const QString& name, addonOutcome outcome,
                         const QString& reason) {
    // The check phase records what it keeps before the copy phase records
    // the rest; each goes in at its place in the list.
    const auto place = std::upper_bound(
        entries.begin(), entries.end(), index,
        [](qint64 wanted, const accountEntry& entry) { return wanted < entry.index; });
    entries.insert(place, accountEntry{index, name, outcome, reason});
}

qint64 passAccount::count(addonOutcome outcome) const {
    return std::count_if(entries.begin(), entries.end(),
                         [outcome](const accountEntry& entry) { return entry.outcome == outcome; });
}
