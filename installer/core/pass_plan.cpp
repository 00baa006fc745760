// The plans of the two passes, through the decisions the passes make.
#include "pass_plan.h"
#include "installer_session.h"
#include <algorithm>

qint64 passPlan::count(planAction action) const {
    return std::count_if(entries.begin(), entries.end(),
                         [action](const planEntry& entry) { return entry.action == action; });
}

passPlan planInstall(installerSession& session) {
    passPlan plan;
    if (!session.canRunPass() || !session.listCntl) {
        return plan;
    }
    // Where the destination folder is missing the pass skips its check phase;
    // the check finds nothing installed there either and gives installNew.
    const QString itemFolder = session.installerItemFolder();
    for (qint64 index = 0; index < session.listCntl->getAddonCount(); ++index) {
        if (std::optional<planEntry> entry = session.installCheck(index, itemFolder)) {
            plan.entries.push_back(std::move(*entry));
        }
    }
    return plan;
}

passPlan planUninstall(installerSession& session) {
    passPlan plan;
    if (!session.canRunPass() || !session.listCntl) {
        return plan;
    }
    for (qint64 index = 0; index < session.listCntl->getAddonCount(); ++index) {
        if (std::optional<planEntry> entry = session.uninstallCheck(index)) {
            plan.entries.push_back(std::move(*entry));
        }
    }
    return plan;
}
