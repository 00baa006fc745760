// The copy phase of the install pass: the destination folder made where it
// is missing, then every add-on still ticked copied in, in list order, in
// batches flushed to disk once each. On a copy thread, when one is given,
// so that the window repaints and answers during a long copy: the thread
// runs only pieces of file work over values (installAddonBatch), while the list and the account
// are read and changed on the phase's own thread, in the order of the list.
#pragma once
#include "copy_worker.h"
#include "staged_copy.h"
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class desktopServices;
class listController;
class passAccount;

class copyPhase : public QObject {
    Q_OBJECT

public:
    // services and account must outlive the phase; it records in account
    // what came of each add-on it copies.
    copyPhase(desktopServices& services, passAccount& account, QObject* parent = nullptr);

    // Index in the add-on list of the next add-on the copy phase looks at;
    // "post" as in itemInstallPost, the phase after the check.
    qint64 postCount = 0;

    // Copies the ticked add-ons of list (read afresh for each add-on) from
    // the installer item folder into destFullPath, after making that folder
    // where it is missing and removing what killed passes left in the
    // folders the add-ons go into (removeInstallLeftovers). With a copy thread, returns at once and
    // goes on from the event loop as each piece of work is back; without one, runs to its end here.
    // done follows with stopped false once every add-on is through, or with stopped true once a
    // stop asked for is done. list must outlive the phase's work, and destFullPath be a usable
    // destination.
    void begin(const listController& list, const QString& destFullPath, copyWorker* thread,
               std::function<void(bool stopped)> done);

    // How far the copy in hand on the copy thread has gone; null when the
    // thread has no work of the phase in hand.
    const copyProgress* copyInHand() const;
    // Asks the phase to stop while the copy thread has its work in hand:
    // the copy in hand fails at its next step of bytes and leaves the
    // installed item as it was (one whose bytes are all over is flushed and
    // renamed in as usual, with the batch's copies before it), and no
    // further add-on is begun; done follows with stopped true once the work
    // is back. False, changing nothing, when
    // the thread has no work of the phase in hand.
    bool stop();

signals:
    // The phase begins the copy of the add-on name, after position of its
    // total ticked add-ons.
    void copyBegun(qint64 position, qint64 total, const QString& name);

private:
    struct copyJob;

    void beginCopies();
    void copyNext();
    void recordBatch(const copyJob& job);
    void end(bool stopped);

    desktopServices& services;
    passAccount& account;
    // What the phase under way works on.
    const listController* list = nullptr;
    QString destFullPath;
    copyWorker* thread = nullptr;
    std::function<void(bool stopped)> done;
    // The installer item folder, the count of ticked add-ons and how many of
    // them are done.
    QString copySource;
    qint64 copyTotal = 0;
    qint64 copiedCount = 0;
    bool stopping = false;
    // The work the copy thread has in hand; null when none.
    std::shared_ptr<copyJob> inHand;
};
