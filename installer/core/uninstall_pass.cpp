// The uninstall pass's work.
#include "uninstall_pass.h"
#include "desktop_services.h"
#include "enable_flag.h"
#include "install_leftovers.h"
#include "list_controller.h"
#include "pass_account.h"

std::optional<planEntry> uninstallCheck(desktopServices& services, const listController& list,
                                        qint64 index, const QString& destFullPath) {
    if (!isTicked(list.getAddonEnbl(index))) {
        return std::nullopt;
    }
    const QString name = list.getAddonName(index);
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
    // As at the start of the copy phase.
    removeInstallLeftovers(destFullPath);
    for (qint64 index = 0; index < list.getAddonCount(); ++index) {
        const std::optional<planEntry> check = uninstallCheck(services, list, index, destFullPath);
        if (!check) {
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
