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
#include <atomic>
#include <deque>

// One piece of the phase's file work: a batch of add-ons (none for the
// preparation of the destination folder) and, once it is back, what came
// of each. Shared by the phase and the copy thread; the phase reads the
// results only after the work is back.
struct copyPhase::copyJob {
    std::deque<addonCopy> addons;
    std::atomic<std::size_t> inHand{0}; // the add-on the thread works on
    std::atomic<bool> stopAsked{false};
    copyProgress none; // what copyInHand shows before an add-on is begun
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
    if (!inHand) {
        return nullptr;
    }
    const std::size_t k = inHand->inHand;
    return k < inHand->addons.size() ? &inHand->addons[k].progress : &inHand->none;
}

bool copyPhase::stop() {
    if (!inHand) {
        return false;
    }
    stopping = true;
    inHand->stopAsked = true;
    for (addonCopy& addon : inHand->addons) {
        addon.progress.cancelled = true;
    }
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

// From postCount on: hands the next batch of ticked add-ons to the copy
// thread and returns, to be called again when the batch is back; without a
// copy thread, copies each batch in turn here. Ends the phase after the
// last one.
void copyPhase::copyNext() {
    for (;;) {
        auto job = std::make_shared<copyJob>();
        for (; postCount < list->getAddonCount() && job->addons.size() < batchAddons; ++postCount) {
            if (isTicked(list->getAddonEnbl(postCount))) {
                addonCopy& addon = job->addons.emplace_back();
                addon.index = postCount;
                addon.name = list->getAddonName(postCount);
            }
        }
        if (job->addons.empty()) {
            break;
        }
        // Each copy is announced as it begins, from the phase's own thread.
        auto begun = [this, job, first = copiedCount, total = copyTotal,
                      queued = thread != nullptr](std::size_t k) {
            job->inHand = k;
            const QString name = job->addons[k].name;
            const qint64 position = first + static_cast<qint64>(k);
            if (!queued) {
                emit copyBegun(position, total, name);
                return;
            }
            QMetaObject::invokeMethod(
                this, [this, position, total, name] { emit copyBegun(position, total, name); },
                Qt::QueuedConnection);
        };
        // Values only: the thread sees the files, the paths and its job.
        auto work = [files = &services, destination = destFullPath, source = copySource, job,
                     begun] {
            installAddonBatch(*files, destination, source, job->addons, job->stopAsked, begun);
        };
        if (!thread) {
            work();
            recordBatch(*job);
            continue;
        }
        inHand = job;
        thread->run(work, [this, job] {
            inHand.reset();
            recordBatch(*job);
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

// Records the add-ons of the batch that were begun, in list order; the
// next batch begins at the first one that was not.
void copyPhase::recordBatch(const copyJob& job) {
    for (const addonCopy& addon : job.addons) {
        if (!addon.begun) {
            postCount = addon.index;
            return;
        }
        ++copiedCount;
        account.record(addon.index, addon.name, addon.outcome,
                       addon.outcome == addonOutcome::failed ? addon.reason : QString());
    }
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
