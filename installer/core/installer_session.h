// A run of the installer: its state, the settings file read at launch, and
// the passes in their order (the install pass's check phase, copy phase and
// end notice; the uninstall pass). The parts live in files of their own:
// check_phase, copy_phase, uninstall_pass, pass_sheets (the sheets' texts),
// pass_account (what each pass did). No widget here: a front end owns a
// session, sets its list and sheets, and follows it through its signals, so
// that the window and the command line drive the passes alike.
#pragma once
#include "alert_sheet.h"
#include "check_phase.h"
#include "copy_phase.h"
#include "copy_worker.h"
#include "desktop_services.h"
#include "list_controller.h"
#include "pass_account.h"
#include "pass_lock.h"
#include "pass_plan.h"
#include "replace_policy.h"
#include "uninstall_pass.h"
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class installerSession : public QObject {
    Q_OBJECT

public:
    // services must outlive the session. listCntl and sheetHost are set by
    // the front end before loadInstallerPref or a pass runs.
    explicit installerSession(desktopServices& services, QObject* parent = nullptr);

    // The replace policy ("inst" for install): the row of the option sheet,
    // a replacePolicy from replaceAll (0) to askNewer (4), read through
    // replacePolicyOf, so that any other number acts as replaceAll; askNewer
    // from launch.
    qint64 instKind = askNewer;
    // The destination subfolder exactly as stored in the settings file,
    // ":" between its parts.
    QString destPath;
    // The destination folder, ending in "/"; stays empty when the settings
    // file cannot be used, and then no pass runs.
    QString destFullPath;
    // Why the settings file cannot be used, one line; empty when it can.
    QString prefProblemText;
    // The finished flag ("Flg" for flag): set when a pass has ended, never
    // cleared; until then quitting asks first.
    bool finFlg = false;
    // The add-on list the passes read and untick ("Cntl" for controller);
    // the front end's own.
    listController* listCntl = nullptr;
    // Shows the sheets of the passes on the window. Without one, every sheet
    // is answered with its default button, later, from the event loop.
    alertSheetHost* sheetHost = nullptr;
    // Where the copy phase does its file work: on this worker's thread when
    // set, one add-on at a time, so that the window repaints and answers
    // during a long copy; the list, the flags, the account, finFlg and the
    // sheets are still read and changed only here, in the same order.
    // The uninstall pass does its moves to the Trash there too. Without one
    // the copy phase runs to its end inside itemInstallPost, and the
    // uninstall pass inside itemUninstall (the command line, the tests of
    // the core).
    copyWorker* copyThread = nullptr;

    // What the last pass that ran did with each add-on; started afresh by
    // each pass, complete when passEnded is emitted.
    passAccount account;
    // The lines the end notice adds, one per add-on the last copy phase could
    // not install: Could not install "Sub/Tool": the copy failed (...).
    QStringList installFailures;
    // The lines of the closing sheet of the last uninstall pass, one per file
    // that stayed: Could not move "Tool" to the Trash: ...
    QStringList trashFailures;

    // The two phases of the install pass, which itemInstall and
    // itemInstallPost begin (check.preCount and copies.postCount say how far
    // they are), and the uninstall pass's work, which itemUninstall begins;
    // the front ends go through the operations below, tests look in.
    checkPhase check;
    copyPhase copies;
    uninstallPhase trashes;

    // Whether the settings file gave a destination folder, so a pass can run.
    // Without one every path of a pass would be relative to the working folder.
    bool canRunPass() const;
    // Whether a pass has begun and has neither ended (passEnded) nor
    // stopped (passStopped): it waits for the destination folder, or its
    // questions or its copies are under way.
    bool passRunning() const { return running; }
    // Whether the pass begun waits for another pass on the same destination
    // folder to end (passWaiting has said so).
    bool passWaitingForLock() const { return lockRetry.isActive(); }
    // How far the copy in hand on copyThread has gone; null when the copy
    // thread has no work of the pass in hand.
    const copyProgress* copyInHand() const;
    // The add-on the uninstall pass has in hand on copyThread, read while it
    // works: its name, and how many of the ticked add-ons are through before
    // it. False, changing neither, when the thread has no work of the pass.
    bool trashInHand(qint64& position, QString& name) const;
    // Asks the pass to stop while it waits for the destination folder, or
    // while copyThread has its work in hand (see copyPhase::stop and
    // uninstallPhase::stop): no
    // further add-on is begun, no end notice is shown and finFlg is not set;
    // passStopped follows, from the event loop, once the work is back.
    // False, changing nothing, when the pass neither waits nor has work in
    // hand on copyThread.
    bool stopPass();

    // Reads the settings file and fills destPath and destFullPath, then
    // emits destPathLoaded with destFullPath. An unusable file, or a home
    // folder that is empty, relative or no folder (homeFolderProblem),
    // leaves both empty, sets prefProblemText and emits that text instead.
    // Call once, at launch.
    void loadInstallerPref();
    // The installer item folder, searched afresh as the passes search it.
    QString installerItemFolder() const;

    // Every pass holds the destination folder's lock (passLock) from its
    // start to its end, so that one pass at a time works on it, in this
    // process or another. While another holds it, a pass begun emits
    // passWaiting once, waits from the event loop, and goes on when the lock
    // is free; it can be stopped meanwhile (stopPass). An install makes the
    // destination folder first, where it is missing, to lock it.

    // The install pass: the check phase from the first add-on (check), then
    // itemInstallPost. Does nothing when canRunPass() is false or listCntl
    // is not set.
    void itemInstall();
    // The copy phase (copies): creates the destination folder where
    // missing, copies every ticked add-on, shows the end notice and sets
    // finFlg; with a copyThread, it returns at once and goes on as each copy
    // comes back. Does nothing when canRunPass() is false or listCntl is not set.
    void itemInstallPost();
    // Shows the end notice with the counts of the account, then one line per
    // add-on that the last copy phase could not install, at most ten of
    // them; its details list every add-on under what was done with it.
    void endExecAlertSheet();

    // The uninstall pass: every ticked add-on that exists in the destination
    // folder goes to the Trash, one at a time; folders, flags and list stay;
    // sets finFlg; ends with a notice that says how many went, and names
    // at most ten files that could not be trashed (all in its details).
    // With a copyThread, it returns at once and goes on as each file comes
    // back. Does nothing when canRunPass() is false or listCntl is not set.
    void itemUninstall();

    // The plan of the install pass for the list under instKind: every
    // ticked add-on, as its check phase would decide it (installCheck).
    // Asks nothing and changes nothing, neither flags nor files; empty when
    // canRunPass() is false or listCntl is not set.
    passPlan planInstall();
    // The plan of the uninstall pass: every ticked add-on whose file is in
    // the destination folder, to the Trash (uninstallCheck); the others are
    // passed over, as the pass passes them over. Empty when canRunPass() is
    // false or listCntl is not set.
    passPlan planUninstall();
    // The entry of the add-on at index in planInstall or planUninstall, made
    // alone, for a plan that follows a changed tick: nothing when the pass
    // passes it over, or when canRunPass() is false or listCntl is not set.
    std::optional<planEntry> planInstallEntry(qint64 index);
    std::optional<planEntry> planUninstallEntry(qint64 index);

signals:
    // The pass begun waits for another pass on its destination folder to
    // end; text says so in one line.
    void passWaiting(const QString& text);
    // loadInstallerPref has read the settings file: text is destFullPath, or
    // prefProblemText when the file cannot be used; the window shows it in
    // its destPathField.
    void destPathLoaded(const QString& text);
    // A pass has ended (finFlg is set) and account is complete; its closing
    // sheet, if any, may still be open.
    void passEnded();
    // A pass that stopPass asked to stop has stopped; account holds what
    // was done up to then.
    void passStopped();
    // The copy phase begins the copy of the add-on name, after position of
    // its total ticked add-ons.
    void copyBegun(qint64 position, qint64 total, const QString& name);
    // The uninstall pass begins with the add-on name, after position of its
    // total ticked add-ons.
    void trashBegun(qint64 position, qint64 total, const QString& name);

private:
    // Shows texts through sheetHost, or answers them with the default button
    // from the event loop when there is none; didEnd runs only while the
    // session lives.
    void showSheet(const alertSheetTexts& texts, std::function<void(int)> didEnd);
    // Runs next once the pass holds the destination folder's lock: at once
    // when it is free (or cannot be had: then there is nothing to guard),
    // else from the event loop after passWaiting. makeFolder makes the
    // folder first where it is missing.
    void withPassLock(bool makeFolder, std::function<void()> next);
    void retryPassLock();
    void endPass();

    desktopServices& services;
    bool running = false;
    passLock lock;
    // Tries the lock again while a pass waits for it; afterLock goes on then.
    QTimer lockRetry;
    std::function<void()> afterLock;
};
