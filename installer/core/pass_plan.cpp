// The plan's counts, and one add-on's entry put in its place.
#include "pass_plan.h"
#include <algorithm>

// Counting scans all entries, while put finds its place by binary search. That search relies on
// the entries being sorted by index with one entry per index, and each change put makes keeps them
// so.
qint64 passPlan::count(planAction action) const {
    return std::count_if(entries.begin(), entries.end(),
                         [action](const planEntry& entry) { return entry.action == action; });
}

planChange passPlan::put(qint64 index, std::optional<planEntry> entry, qsizetype& row) {
    // Entries are in list order, so by index.
    const auto place =
        std::lower_bound(entries.begin(), entries.end(), index,
                         [](const planEntry& held, qint64 wanted) { return held.index < wanted; });
    // Taken before the erase or insert below, which invalidate place. With indexes 0, 2 and 4
    // held, index 3 gives row 2.
    row = place - entries.begin();
    const bool held = place != entries.end() && place->index == index;
    if (!entry) {
        if (!held) {
            return planChange::none;
        }
        entries.erase(place);
        return planChange::removed;
    }
    // The index passed in wins over the entry's own, or the order could break.
    entry->index = index;
    if (held) {
        *place = std::move(*entry);
        return planChange::replaced;
    }
    entries.insert(place, std::move(*entry));
    return planChange::added;
}
