// One add-on's file work in the copy phase.
#include "addon_copy.h"
#include "addon_place.h"
#include "copy_batch.h"
#include "desktop_services.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <sys/resource.h>

namespace {

void setReason(QString* reason, const QString& text) {
    if (reason) {
        *reason = text;
    }
}

// The account's reason for an outcome other than replaced.
QString failureReason(replaceOutcome outcome, const QString& why) {
    switch (outcome) {
    case replaceOutcome::sourceChanged:
        return QCoreApplication::translate("fileDeleteAndCopy", "it changed while it was copied.");
    case replaceOutcome::notTrashed:
        return QCoreApplication::translate(
                   "fileDeleteAndCopy",
                   "the folder in its place could not be moved to the Trash (%1).")
            .arg(why);
    case replaceOutcome::failed:
    case replaceOutcome::replaced:
    case replaceOutcome::staged:
        break;
    }
    return QCoreApplication::translate("fileDeleteAndCopy", "the copy failed (%1).").arg(why);
}

// One add-on's copy; staged when it waits in progress's batch, its outcome
// then the one it has once the batch has put it in place.
addonOutcome placeAddon(desktopServices& services, const QString& destFullPath, const QString& path,
                        const QString& name, QString* reason, copyProgress* progress,
                        bool* staged) {
    // The same checks as the plan's, made again: the files may have changed.
    const QString problem = addonPlaceProblem(destFullPath, name);
    if (!problem.isEmpty()) {
        setReason(reason, problem);
        return addonOutcome::failed;
    }
    const QString source = path + QLatin1Char('/') + name;
    const QString destination = destFullPath + name;
    // An add-on "Sub/Tool" needs the folder Sub in the destination folder.
    const QString parent = QFileInfo(destination).path();
    if (!services.isFolder(parent) && !services.createDirectory(parent)) {
        setReason(reason, QCoreApplication::translate("fileDeleteAndCopy",
                                                      "its folder could not be created."));
        return addonOutcome::failed;
    }
    QString why;
    // A file is replaced in one rename. A folder goes to the Trash only once
    // the copy is whole, so that a failure or a kill never loses it.
    const bool folder = services.isRealFolder(destination);
    // As itemExists sees it, so that the account says what the plan said.
    const bool wasInstalled = folder || services.fileExists(destination);
    const replaceOutcome outcome =
        folder ? services.replaceFolderWithCopy(source, destination, &why, progress)
               : services.replaceWithCopy(source, destination, &why, progress);
    if (outcome != replaceOutcome::replaced && outcome != replaceOutcome::staged) {
        setReason(reason, failureReason(outcome, why));
        return addonOutcome::failed;
    }
    *staged = outcome == replaceOutcome::staged;
    if (folder) {
        return addonOutcome::replacedFolder;
    }
    return wasInstalled ? addonOutcome::replaced : addonOutcome::installed;
}

// How many copies a batch may hold at once: batchAddons, or fewer where the
// process may open few files, since each copy holds its file and its
// folder open until the batch is in place (some room is left for the rest
// of the program).
std::size_t batchCapacity() {
    constexpr rlim_t room = 128;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return batchAddons;
    }
    const rlim_t spare = limit.rlim_cur > room ? (limit.rlim_cur - room) / 2 : 1;
    return static_cast<std::size_t>(std::clamp<rlim_t>(spare, 1, batchAddons));
}

} // namespace

addonOutcome fileDeleteAndCopy(desktopServices& services, const QString& destFullPath,
                               const QString& path, const QString& name, QString* reason,
                               copyProgress* progress) {
    bool staged = false;
    return placeAddon(services, destFullPath, path, name, reason, progress, &staged);
}

void installAddonBatch(desktopServices& services, const QString& destFullPath, const QString& path,
                       std::deque<addonCopy>& addons, const std::atomic<bool>& stop,
                       const std::function<void(std::size_t k)>& begun) {
    copyBatch batch;
    std::vector<addonCopy*> staged;
    const std::size_t most = std::min(addons.size(), batchCapacity());
    for (std::size_t k = 0; k < most && !stop && batch.bytes() < batchBytes; ++k) {
        addonCopy& addon = addons[k];
        if (begun) {
            begun(k);
        }
        addon.begun = true;
        addon.progress.batch = &batch;
        bool waits = false;
        addon.outcome = placeAddon(services, destFullPath, path, addon.name, &addon.reason,
                                   &addon.progress, &waits);
        if (waits) {
            staged.push_back(&addon);
        }
    }
    batch.commit([&services](const QString& target, QString* reason) {
        return services.moveToTrash(target, reason);
    });
    for (addonCopy* addon : staged) {
        const copyBatch::result got = batch.outcome(&addon->progress);
        if (got.outcome == batchOutcome::placed) {
            continue;
        }
        addon->outcome = addonOutcome::failed;
        addon->reason =
            failureReason(got.outcome == batchOutcome::notTrashed ? replaceOutcome::notTrashed
                                                                  : replaceOutcome::failed,
                          got.reason);
    }
}
