// The copy phase of the install pass, in place or on the copy thread.
#include "copy_phase.h"
#include "addon_copy.h"
#include "desktop_services.h"
#include "enable_flag.h"
#include "install_leftovers.h"
#include "installer_item.h"
#include "list_controller.h"
#include "pass_account.h"

// One piece of the phase's file work: what it works on and, once it is
// back, what came of it. Shared by the phase and the copy thread; the phase
// reads the results only after the work is back.
struct copyPhase::copyJob {
    qint64 index = -1; // -1: the preparation of the destination folder
    QString name;
    bool wasInstalled = false;
    bool done = false;
    QString reason;
    copyProgress progress;
};

copyPhase::copyPhase(desktopServices& services, passAccount& account, QObject* parent)
    : QObject(parent), services(services), account(account) {}

void copyPhase::begin(const listController& list, const QString& destFullPath, copyWorker* thread,
                      std::function<void(bool stopped)> done) {
    this->list = &list;
    this->destFullPath = destFullPath;
    this->thread = thread;
    this->done = std::move(done);
    stopping = false;
    const QString folder = destFullPath;
    desktopServices* files = &services;
    auto prepare = [folder, files] {
        // A folder that cannot be made shows in the reason of each copy below.
        if (!files->fileExists(folder)) {
            files->createDirectory(folder);
        }
        // What a pass that was killed left; what cannot be removed stays
        // hidden from the list and is tried again at the next pass.
        removeInstallLeftovers(folder);
    };
    if (!thread) {
        prepare();
        beginCopies();
        return;
    }
    inHand = std::make_shared<copyJob>();
    thread->run(prepare, [this] {
        inHand.reset();
        if (stopping) {
            end(true);
            return;
        }
        beginCopies();
    });
}

const copyProgress* copyPhase::copyInHand() const {
    return inHand ? &inHand->progress : nullptr;
}

bool copyPhase::stop() {
    if (!inHand) {
        return false;
    }
    stopping = true;
    inHand->progress.cancelled = true;
    return true;
}

void copyPhase::beginCopies() {
    copySource = locateInstallerItem(services);
    postCount = 0;
    copiedCount = 0;
    copyTotal = 0;
    for (qint64 index = 0; index < list->getAddonCount(); ++index) {
        copyTotal += isTicked(list->getAddonEnbl(index)) ? 1 : 0;
    }
    copyNext();
}

// From postCount on: hands the next ticked add-on to the copy thread and
// returns, to be called again when its copy is back; without a copy thread,
// copies each in turn here. Ends the phase after the last one.
void copyPhase::copyNext() {
    for (; postCount < list->getAddonCount(); ++postCount) {
        if (!isTicked(list->getAddonEnbl(postCount))) {
            continue;
        }
        auto job = std::make_shared<copyJob>();
        job->index = postCount;
        job->name = list->getAddonName(postCount);
        job->wasInstalled = services.fileExists(destFullPath + job->name);
        emit copyBegun(copiedCount, copyTotal, job->name);
        // Values only: the thread sees the files, the paths and its job.
        auto work = [files = &services, destination = destFullPath, source = copySource, job] {
            job->done = fileDeleteAndCopy(*files, destination, source, job->name, &job->reason,
                                          &job->progress);
        };
        if (!thread) {
            work();
            recordCopy(*job);
            continue;
        }
        inHand = job;
        ++postCount;
        thread->run(work, [this, job] {
            inHand.reset();
            recordCopy(*job);
            if (stopping) {
                end(true);
                return;
            }
            copyNext();
        });
        return;
    }
    end(false);
}

void copyPhase::recordCopy(const copyJob& job) {
    ++copiedCount;
    if (!job.done) {
        account.record(job.index, job.name, addonOutcome::failed, job.reason);
        return;
    }
    account.record(job.index, job.name,
                   job.wasInstalled ? addonOutcome::replaced : addonOutcome::installed);
}

void copyPhase::end(bool stopped) {
    stopping = false;
    // The continuation may begin the next pass, which sets done anew.
    const std::function<void(bool)> finish = std::move(done);
    done = nullptr;
    if (finish) {
        finish(stopped);
    }
}
