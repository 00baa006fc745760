// The copy phase of the install pass, in place or on the copy thread.
#include "copy_phase.h"
#include "addon_copy.h"
#include "desktop_services.h"
#include "enable_flag.h"
#include "install_leftovers.h"
#include "installer_item.h"
#include "list_controller.h"
#include "pass_account.h"
#include <QStringList>

// One piece of the phase's file work: what it works on and, once it is
// back, what came of it. Shared by the phase and the copy thread; the phase
// reads the results only after the work is back.
struct copyPhase::copyJob {
    qint64 index = -1; // -1: the preparation of the destination folder
    QString name;
    addonOutcome outcome = addonOutcome::failed;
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
    // The folders the pass is about to install into, each once: "" for the
    // destination folder itself, "Sub" for "Sub/Tool".
    QStringList addonFolders;
    for (qint64 index = 0; index < list.getAddonCount(); ++index) {
        if (isTicked(list.getAddonEnbl(index))) {
            const QString name = list.getAddonName(index);
            const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
            addonFolders << (slash < 0 ? QString() : name.left(slash));
        }
    }
    addonFolders.removeDuplicates();
    const QString folder = destFullPath;
    desktopServices* files = &services;
    auto prepare = [folder, files, addonFolders] {
        // A folder that cannot be made shows in the reason of each copy below.
        if (!files->fileExists(folder)) {
            files->createDirectory(folder);
        }
        // What a killed pass left where this one writes; what cannot be
        // removed stays hidden from the list and is tried again next time.
        removeInstallLeftovers(folder, addonFolders);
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
        emit copyBegun(copiedCount, copyTotal, job->name);
        // Values only: the thread sees the files, the paths and its job.
        auto work = [files = &services, destination = destFullPath, source = copySource, job] {
            job->outcome = fileDeleteAndCopy(*files, destination, source, job->name, &job->reason,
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
    account.record(job.index, job.name, job.outcome,
                   job.outcome == addonOutcome::failed ? job.reason : QString());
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
