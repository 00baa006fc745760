// The uninstall pass's work.
#include "uninstall_pass.h"
#include "addon_place.h"
#include "desktop_services.h"
#include "enable_flag.h"
#include "list_controller.h"
#include "pass_account.h"

std::optional<planEntry> uninstallCheck(desktopServices& services, const listController& list,
                                        qint64 index, const QString& destFullPath) {
    if (!isTicked(list.getAddonEnbl(index))) {
        return std::nullopt;
    }
    const QString name = list.getAddonName(index);
    // The list never holds such a name, but the files may have changed
    // since it was read: nothing goes to the Trash through a link or from a Trash.
    const QString problem = addonPlaceProblem(destFullPath, name);
    if (!problem.isEmpty()) {
        return planEntry{index, name, planAction::refuse, problem};
    }
    if (!services.fileExists(destFullPath + name)) {
        return std::nullopt;
    }
    return planEntry{index, name, planAction::trash};
}

bool moveFileToTrash(desktopServices& services, const QString& path, QString* reason) {
    return services.moveToTrash(path, reason);
}

void trashTickedAddons(desktopServices& services, const listController& list,
                       const QString& destFullPath, passAccount& account) {
    for (qint64 index = 0; index < list.getAddonCount(); ++index) {
        const std::optional<planEntry> check = uninstallCheck(services, list, index, destFullPath);
        if (!check) {
            continue;
        }
        if (check->action == planAction::refuse) {
            account.record(index, check->name, addonOutcome::failed, check->reason);
            continue;
        }
        QString reason;
        if (!moveFileToTrash(services, destFullPath + check->name, &reason)) {
            account.record(index, check->name, addonOutcome::failed, reason);
            continue;
        }
        account.record(index, check->name, addonOutcome::trashed);
    }
}
