// The uninstall pass's work: every ticked add-on whose file is in the
// destination folder goes to the Trash, one file at a time, in list order;
// nothing is deleted outright, and flags, list and folders stay as they are.
// On a copy thread, when one is given, so that the window repaints and
// answers while many files go (the Trash's search for a free name grows
// with each same-named file): the thread runs only the file work of a run of
// add-ons over values, while the list and the account are read and changed
// on the phase's own thread, in the order of the list. A run ends after a few
// milliseconds, so the add-on in hand is seen and a stop taken at once,
// while thousands of small files do not cost two thread switches each.
#pragma once
#include "copy_worker.h"
#include "pass_plan.h"
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class desktopServices;
class listController;
class passAccount;

// The uninstall pass's decision on the add-on at index of list: nothing
// when it is not ticked, else uninstallFileCheck's. Changes nothing; the
// pass and its plan both decide through it.
std::optional<planEntry> uninstallCheck(desktopServices& services, const listController& list,
                                        qint64 index, const QString& destFullPath);
// The part of uninstallCheck that reads the files, over values, for the
// ticked add-on name at index: refuse, with the reason, when
// addonPlaceProblem finds one (a folder on its way that is a link or a
// Trash); trash when its file is in destFullPath, else nothing (passed over).
std::optional<planEntry> uninstallFileCheck(desktopServices& services, qint64 index,
                                            const QString& name, const QString& destFullPath);

// Moves the file at path to the Trash and returns once it is there; false,
// with the reason in *reason when given, when it is not.
bool moveFileToTrash(desktopServices& services, const QString& path, QString* reason = nullptr);

// Moves each add-on that uninstallCheck gives to the Trash, recording in the
// account whether it went (trashed) or stayed (failed, with the reason, also
// for refuse). A file that cannot be trashed is passed over; the others
// still go. Writes nothing into the destination folder.
class uninstallPhase : public QObject {
    Q_OBJECT

public:
    // services and account must outlive the phase.
    uninstallPhase(desktopServices& services, passAccount& account, QObject* parent = nullptr);

    // Trashes the ticked add-ons of list (read afresh for each add-on) from
    // destFullPath. With a thread, returns at once and goes on from the
    // event loop as each file is back; without one, runs to its end here.
    // done follows with stopped false once every add-on is through, or with
    // stopped true once a stop asked for is done. list must outlive the
    // phase's work.
    void begin(const listController& list, const QString& destFullPath, copyWorker* thread,
               std::function<void(bool stopped)> done);
    // Asks the phase to stop while the thread has work in hand: the file in
    // hand goes on to its end (a move to the Trash is not cut in two), no
    // further one is begun, and done follows with stopped true once the work
    // is back.
    // False, changing nothing, when the thread has no work of the phase in
    // hand.
    bool stop();
    // The add-on the thread has in hand, read while it works: its name, and
    // how many of the ticked add-ons are through before it. False, changing
    // neither, when the thread has no work of the phase in hand.
    bool addonInHand(qint64& position, QString& name) const;

signals:
    // The phase hands a run of add-ons to the thread, beginning with the
    // add-on name, after position of its total ticked add-ons.
    void trashBegun(qint64 position, qint64 total, const QString& name);

private:
    struct trashRun;

    void trashNext();
    void recordRun(const trashRun& run);
    void end(bool stopped);

    desktopServices& services;
    passAccount& account;
    const listController* list = nullptr;
    QString destFullPath;
    copyWorker* thread = nullptr;
    std::function<void(bool stopped)> done;
    // The next index to look at, the count of ticked add-ons and how many of
    // them are through.
    qint64 nextIndex = 0;
    qint64 total = 0;
    qint64 position = 0;
    bool stopping = false;
    // The work the thread has in hand; null when none.
    std::shared_ptr<trashRun> inHand;
};
