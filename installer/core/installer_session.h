// The installer's state and its work: the settings file read at launch, the
// install pass with its replace question, and the uninstall pass. No widget
// here: a front end owns a session, sets its list and sheets, and follows it
// through its signals, so that the window and the command line drive the
// passes alike.
#pragma once
#include "alert_sheet.h"
#include "copy_phase.h"
#include "copy_worker.h"
#include "desktop_services.h"
#include "list_controller.h"
#include "pass_account.h"
#include "pass_plan.h"
#include "replace_policy.h"
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class installerSession : public QObject {
    Q_OBJECT

public:
    // services must outlive the session. listCntl and sheetHost are set by
    // the front end before loadInstallerPref or a pass runs.
    explicit installerSession(desktopServices& services, QObject* parent = nullptr);

    // Position of the check phase in the add-on list.
    qint64 preCount = 0;
    // The replace policy (replacePolicy values); askNewer from launch.
    qint64 instKind = askNewer;
    // The destination subfolder exactly as stored in the settings file.
    QString destPath;
    // The destination folder, ending in "/"; stays empty when the settings
    // file cannot be used, and then no pass runs.
    QString destFullPath;
    // Why the settings file cannot be used, one line; empty when it can.
    QString prefProblemText;
    // Set when a pass has ended; never cleared.
    bool finFlg = false;
    // The add-on list the passes read and untick.
    listController* listCntl = nullptr;
    // Shows the sheets of the passes on the window. Without one, every sheet
    // is answered with its default button, later, from the event loop.
    alertSheetHost* sheetHost = nullptr;
    // Where the copy phase does its file work: on this worker's thread when
    // set, one add-on at a time, so that the window repaints and answers
    // during a long copy; the list, the flags, the account, finFlg and the
    // sheets are still read and changed only here, in the same order.
    // Without one the copy phase runs to its end inside itemInstallPost
    // (the command line, the tests of the core).
    copyWorker* copyThread = nullptr;

    // Whether the settings file gave a destination folder, so a pass can run.
    // Without one every path of a pass would be relative to the working folder.
    bool canRunPass() const;
    // Whether a pass has begun and has neither ended (passEnded) nor
    // stopped (passStopped): its questions or its copies are under way.
    bool passRunning() const { return running; }
    // How far the copy in hand on copyThread has gone; null when the copy
    // thread has no work of the pass in hand.
    const copyProgress* copyInHand() const;
    // Asks the pass to stop while copyThread has its work in hand (see
    // copyPhase::stop): no further add-on is begun, no end notice is shown
    // and finFlg is not set; passStopped follows once the work is back.
    // False, changing nothing, when copyThread has no work of the pass in hand.
    bool stopPass();

    // Reads the settings file and fills destPath and destFullPath, then
    // emits destPathLoaded with destFullPath. An unusable file leaves both
    // empty, sets prefProblemText and emits that text instead. Call once, at
    // launch.
    void loadInstallerPref();

    // The install pass: preCount to 0, then the check phase. Does nothing
    // when canRunPass() is false or listCntl is not set.
    void itemInstall();
    // The check phase from preCount on; ends in itemInstallPost, or shows the
    // replace question and returns, to be resumed by its end handler.
    void itemInstallPre();
    // The check phase's decision on the add-on at index, its source taken
    // from itemFolder: nothing when it is not ticked, else installNew,
    // replace, keep or ask. Reads the list and the files, changes nothing;
    // the pass and its plan (planInstall) both decide through it.
    std::optional<planEntry> installCheck(qint64 index, const QString& itemFolder);
    // The installer item folder, searched afresh as the passes search it.
    QString installerItemFolder() const;
    // itemMissing (-1) when nothing of name is in the destination folder,
    // installedNewer (0) when the installed item has a later creation date
    // than source, else installedAsNewOrOlder (1), also when either date
    // cannot be read: the copy then decides.
    itemExistsResult itemExists(const QString& name, const QString& source);
    // Shows the replace question for the add-on at index, naming the add-on
    // and the dates of the installed and the offered copy.
    void showAlertSheet(qint64 index);
    // End handler of the replace question, for the add-on at index
    // contextInfo: alertDefaultReturn ("Don't Replace") unticks it; then the
    // check phase goes on with the next add-on.
    void runAlertSheetDidEnd(int returnCode, qint64 contextInfo);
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
    // Does nothing when canRunPass() is false or listCntl is not set.
    void itemUninstall();
    // The uninstall pass's decision on the add-on at index: trash when it is
    // ticked and its file is in the destination folder, else nothing (passed
    // over). Changes nothing; the pass and planUninstall decide through it.
    std::optional<planEntry> uninstallCheck(qint64 index);

    // The plan of the install pass for the list under instKind: every
    // ticked add-on, as its check phase would decide it. Asks nothing and
    // changes nothing, neither flags nor files; empty when canRunPass() is
    // false or listCntl is not set.
    passPlan planInstall();
    // The plan of the uninstall pass: every ticked add-on whose file is in
    // the destination folder, to the Trash; the others are passed over, as
    // the pass passes them over. Empty when canRunPass() is false or
    // listCntl is not set.
    passPlan planUninstall();
    // Moves the file at path to the Trash and returns once it is there;
    // false, with the reason in *reason when given, when it is not.
    bool moveFileToTrash(const QString& path, QString* reason = nullptr);

    // The lines the end notice adds, one per add-on the last copy phase could
    // not install: Could not install "Sub/Tool": the copy failed (...).
    QStringList installFailures;
    // The lines of the closing sheet of the last uninstall pass, one per file
    // that stayed: Could not move "Tool" to the Trash: ...
    QStringList trashFailures;
    // What the last pass that ran did with each add-on; started afresh by
    // each pass, complete when passEnded is emitted.
    passAccount account;

    // The copy phase of the install pass, which itemInstallPost begins; the
    // front ends go through the session's operations, tests look in.
    copyPhase copies;

signals:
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

private:
    void showSheet(const alertSheetTexts& texts, std::function<void(int)> didEnd);

    desktopServices& services;
    bool running = false;
};
