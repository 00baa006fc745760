// The check phase of the install pass and its replace question: before any
// file changes, each ticked add-on whose name is taken in the destination
// folder stays ticked, is unticked or waits for the user's answer, as the
// replace policy says. The plan of the install pass decides through the
// same installCheck.
#pragma once
#include "alert_sheet.h"
#include "pass_plan.h"
#include "replace_policy.h"
#include <QString>
#include <functional>
#include <optional>

class desktopServices;
class listController;
class passAccount;

// What is installed of the add-on name in destFullPath against its offered
// copy at source: itemMissing (-1) when nothing of that name is there,
// installedNewer (0) when the installed item has a later creation date than
// source by its whole seconds (compareCopyDates), else installedAsNewOrOlder
// (1), also when either date cannot be read: the copy then decides.
itemExistsResult itemExists(desktopServices& services, const QString& destFullPath,
                            const QString& name, const QString& source);

// The check phase's decision on the add-on at index of list, offered in
// itemFolder, against destFullPath under the policy of instKind: nothing
// when it is not ticked; refuse, with the reason, when addonPlaceProblem
// finds one; else installNew, replace (replaceFolder where a folder is in its
// place), keep or ask. Reads the list and the files, changes nothing; the
// pass and its plan both decide through it.
std::optional<planEntry> installCheck(desktopServices& services, const listController& list,
                                      qint64 index, const QString& itemFolder,
                                      const QString& destFullPath, qint64 instKind);

class checkPhase {
public:
    // How the phase asks: shows the texts and, later, from the event loop,
    // calls didEnd with the code of the button pressed.
    using askFunction =
        std::function<void(const alertSheetTexts& texts, std::function<void(int)> didEnd)>;

    // services and account must outlive the phase; it records in account
    // the add-ons it keeps, and asks through ask.
    checkPhase(desktopServices& services, passAccount& account, askFunction ask);

    // Index in the add-on list of the add-on the phase examines next ("pre"
    // as in itemInstallPre, the phase before the copies); 0 as a pass
    // begins, one more for each add-on passed, held while a question waits.
    qint64 preCount = 0;

    // Begins the phase at the first add-on of list, deciding against
    // destFullPath under instKind; done follows once every add-on is
    // passed and every question answered. list must outlive the phase.
    void begin(listController& list, const QString& destFullPath, qint64 instKind,
               std::function<void()> done);
    // The phase from preCount on: unticks what the policy keeps, and ends in
    // done, or shows the replace question and returns, to be resumed by its
    // end handler. With no destination folder yet, nothing can be replaced:
    // done follows at once.
    void itemInstallPre();
    // Shows the replace question for the add-on at index, naming the add-on,
    // the dates of the installed and the offered copy and which is newer.
    void showAlertSheet(qint64 index);
    // End handler of the replace question, for the add-on at index
    // contextInfo: alertDefaultReturn ("Don't Replace") unticks it; then the
    // phase goes on with the next add-on.
    void runAlertSheetDidEnd(int returnCode, qint64 contextInfo);

private:
    desktopServices& services;
    passAccount& account;
    askFunction ask;
    // What the phase under way works on.
    listController* list = nullptr;
    QString destFullPath;
    qint64 instKind = askNewer;
    std::function<void()> done;
};
