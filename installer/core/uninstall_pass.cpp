// The uninstall pass's work, in place or on the copy thread.
#include "uninstall_pass.h"
#include "addon_place.h"
#include "desktop_services.h"
#include "enable_flag.h"
#include "list_controller.h"
#include "pass_account.h"
#include <atomic>
#include <chrono>
#include <vector>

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

namespace {

// A run of add-ons handed to the thread ends after this many, or once it has
// taken this long: short enough for the window to show the add-on in hand
// and to take a stop at once, long enough to make the switches between the
// threads cost little beside the moves.
constexpr std::size_t runAddons = 256;
constexpr auto runTime = std::chrono::milliseconds(10);

} // namespace

// The file work of a run of add-ons: what each works on and, once the run is
// back, what came of those it reached. Shared by the phase and the thread;
// the phase reads the results only after the run is back.
struct uninstallPhase::trashRun {
    struct job {
        qint64 index = 0;
        QString name;
        bool reached = false;
        // Nothing: passed over, not recorded.
        std::optional<addonOutcome> outcome;
        QString reason;
    };
    std::vector<job> jobs;
    // How many add-ons were through before the run; the one in hand, set by
    // the thread as it begins it.
    qint64 position = 0;
    std::atomic<std::size_t> current{0};
    // Set by stop: no further add-on is begun.
    std::atomic<bool> stopAsked{false};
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

bool uninstallPhase::addonInHand(qint64& position, QString& name) const {
    if (!inHand) {
        return false;
    }
    // The names are not changed while the run is out, so both threads may read them.
    const std::size_t current = std::min(inHand->current.load(), inHand->jobs.size() - 1);
    position = inHand->position + static_cast<qint64>(current);
    name = inHand->jobs[current].name;
    return true;
}

bool uninstallPhase::stop() {
    if (!inHand) {
        return false;
    }
    stopping = true;
    inHand->stopAsked = true;
    return true;
}

// From nextIndex on: hands the next run of ticked add-ons to the thread and
// returns, to be called again when it is back; without a thread, does each
// run in turn here. Ends the phase after the last one.
void uninstallPhase::trashNext() {
    for (;;) {
        auto run = std::make_shared<trashRun>();
        for (; nextIndex < list->getAddonCount() && run->jobs.size() < runAddons; ++nextIndex) {
            if (isTicked(list->getAddonEnbl(nextIndex))) {
                trashRun::job job;
                job.index = nextIndex;
                job.name = list->getAddonName(nextIndex);
                run->jobs.push_back(std::move(job));
            }
        }
        if (run->jobs.empty()) {
            end(false);
            return;
        }
        run->position = position;
        emit trashBegun(position, total, run->jobs.front().name);
        // Values only: the thread sees the files, the path and its run.
        auto work = [files = &services, destination = destFullPath, run] {
            const auto start = std::chrono::steady_clock::now();
            for (std::size_t current = 0; current < run->jobs.size(); ++current) {
                if (run->stopAsked ||
                    (current > 0 && std::chrono::steady_clock::now() - start > runTime)) {
                    return;
                }
                run->current = current;
                trashRun::job& job = run->jobs[current];
                job.reached = true;
                const std::optional<planEntry> check =
                    uninstallFileCheck(*files, job.index, job.name, destination);
                if (!check) {
                    continue;
                }
                if (check->action == planAction::refuse) {
                    job.outcome = addonOutcome::failed;
                    job.reason = check->reason;
                    continue;
                }
                job.outcome = moveFileToTrash(*files, destination + job.name, &job.reason)
                                  ? addonOutcome::trashed
                                  : addonOutcome::failed;
            }
        };
        if (!thread) {
            work();
            recordRun(*run);
            continue;
        }
        inHand = run;
        thread->run(work, [this, run] {
            inHand.reset();
            recordRun(*run);
            if (stopping) {
                end(true);
                return;
            }
            trashNext();
        });
        return;
    }
}

// Records what the run reached; the next run begins with the first add-on it
// did not reach.
void uninstallPhase::recordRun(const trashRun& run) {
    for (const trashRun::job& job : run.jobs) {
        if (!job.reached) {
            nextIndex = job.index;
            return;
        }
        ++position;
        if (job.outcome) {
            account.record(job.index, job.name, *job.outcome,
                           *job.outcome == addonOutcome::failed ? job.reason : QString());
        }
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
