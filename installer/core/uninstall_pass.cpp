// The uninstall pass's work, in place or on the copy thread.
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
    return uninstallFileCheck(services, index, list.getAddonName(index), destFullPath);
}

std::optional<planEntry> uninstallFileCheck(desktopServices& services, qint64 index,
                                            const QString& name, const QString& destFullPath) {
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

// One add-on's file work: what it works on and, once it is back, what came
// of it. Shared by the phase and the thread; the phase reads the results
// only after the work is back.
struct uninstallPhase::trashJob {
    qint64 index = 0;
    QString name;
    // Nothing: passed over, not recorded.
    std::optional<addonOutcome> outcome;
    QString reason;
};

uninstallPhase::uninstallPhase(desktopServices& services, passAccount& account, QObject* parent)
    : QObject(parent), services(services), account(account) {}

void uninstallPhase::begin(const listController& list, const QString& destFullPath,
                           copyWorker* thread, std::function<void(bool stopped)> done) {
    this->list = &list;
    this->destFullPath = destFullPath;
    this->thread = thread;
    this->done = std::move(done);
    stopping = false;
    nextIndex = 0;
    position = 0;
    total = 0;
    for (qint64 index = 0; index < list.getAddonCount(); ++index) {
        total += isTicked(list.getAddonEnbl(index)) ? 1 : 0;
    }
    trashNext();
}

bool uninstallPhase::stop() {
    if (!inHand) {
        return false;
    }
    stopping = true;
    return true;
}

// From nextIndex on: hands the next ticked add-on to the thread and returns,
// to be called again when it is back; without a thread, does each in turn
// here. Ends the phase after the last one.
void uninstallPhase::trashNext() {
    for (; nextIndex < list->getAddonCount(); ++nextIndex) {
        if (!isTicked(list->getAddonEnbl(nextIndex))) {
            continue;
        }
        auto job = std::make_shared<trashJob>();
        job->index = nextIndex;
        job->name = list->getAddonName(nextIndex);
        emit trashBegun(position, total, job->name);
        // Values only: the thread sees the files, the path and its job.
        auto work = [files = &services, destination = destFullPath, job] {
            const std::optional<planEntry> check =
                uninstallFileCheck(*files, job->index, job->name, destination);
            if (!check) {
                return;
            }
            if (check->action == planAction::refuse) {
                job->outcome = addonOutcome::failed;
                job->reason = check->reason;
                return;
            }
            job->outcome = moveFileToTrash(*files, destination + job->name, &job->reason)
                               ? addonOutcome::trashed
                               : addonOutcome::failed;
        };
        if (!thread) {
            work();
            recordTrash(*job);
            continue;
        }
        inHand = job;
        ++nextIndex;
        thread->run(work, [this, job] {
            inHand.reset();
            recordTrash(*job);
            if (stopping) {
                end(true);
                return;
            }
            trashNext();
        });
        return;
    }
    end(false);
}

void uninstallPhase::recordTrash(const trashJob& job) {
    ++position;
    if (job.outcome) {
        account.record(job.index, job.name, *job.outcome,
                       *job.outcome == addonOutcome::failed ? job.reason : QString());
    }
}

void uninstallPhase::end(bool stopped) {
    stopping = false;
    // The continuation may begin the next pass, which sets done anew.
    const std::function<void(bool)> finish = std::move(done);
    done = nullptr;
    if (finish) {
        finish(stopped);
    }
}
