// The plan's counts.
#include "pass_plan.h"
#include <algorithm>

qint64 passPlan::count(planAction action) const {
    return std::count_if(entries.begin(), entries.end(),
                         [action](const planEntry& entry) { return entry.action == action; });
}
