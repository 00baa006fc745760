// The wizard controller: the installer's window of three pages over a
// session of its own, its settings, add-on list and passes.
#pragma once
#include "copy_worker.h"
#include "installer_session.h"
#include "list_controller.h"
#include "qt_alert_sheet.h"
#include <QObject>
#include <QTimer>
#include <memory>

class QButtonGroup;
class QDialog;
class QIcon;
class QWidget;

namespace Ui {
class wizardWindow;
class optionPanel;
} // namespace Ui

// The codes of messageText: the page that its texts go with, and on pages 1
// and 2 the kind of work chosen.
enum messageCode : qint64 {
    kindPageMessage = 0,        // page 0, where install or uninstall is chosen
    installListMessage = 11,    // page 1, install chosen
    uninstallListMessage = 12,  // page 1, uninstall chosen
    installStartMessage = 21,   // page 2, install chosen
    uninstallStartMessage = 22, // page 2, uninstall chosen
};

// The installer's icon, the one its menu entry names; for the window and
// the application. Null where Qt has no SVG support installed.
QIcon windowIcon();

// Builds the window from the form at construction (the window layout), with
// its own add-on list in listCntl, still empty and hidden, and its own
// session over that list, which it drives as the command line drives its
// own: through the session's operations, fields and signals. The front end
// then fills the list (listCntl->getInstallerItem()), shows window and runs
// applicationDidFinishLaunching. Controls keep the object names of the form,
// so that tests find them under window. The copy phase of the install pass
// runs on a copy thread of the delegate's own; meanwhile the last page shows
// its progress and only Done and closing the window take input.
class VESKAInstallerAppDelegate : public QObject {
    Q_OBJECT

public:
    // services must outlive the delegate.
    explicit VESKAInstallerAppDelegate(desktopServices& services, QObject* parent = nullptr);
    ~VESKAInstallerAppDelegate() override;

    // The settings, the passes and their account; its sheets are shown on
    // window, its copies run on the delegate's copy thread.
    installerSession session;
    // The add-on list ("Cntl" for controller) the table shows and the
    // session's passes act on; owned by the delegate.
    listController* listCntl = nullptr;
    // The wizard window; every sheet is shown on it. Owned by the delegate.
    QWidget* window = nullptr;
    // The option sheet, a dialog on window.
    QDialog* optionPanel = nullptr;
    // The number of the page shown, 0 to 2.
    qint64 pageNo = 0;

    // Launch: page 0, the session's instKind askNewer, the settings file read
    // and shown, finFlg cleared.
    void applicationDidFinishLaunching();
    // Asked when the user closes the window: true (close and quit) once a
    // pass has ended; otherwise it asks the quit question and returns false,
    // and the window stays open.
    bool applicationShouldTerminateAfterLastWindowClosed();

    // The actions, each with the control that sends it.
    void prevBtnPushed(QObject* sender);
    void nextBtnPushed(QObject* sender);
    // The kind switch: tabPlace and the guidance follow the row of
    // instMatrix; any row but 0 and 1 changes nothing.
    void selectKind(QObject* sender);
    // The place switch: row 0 of sender fills the list from the installer
    // item folder, row 1 from destFullPath, every add-on ticked; the place
    // the list shows chosen again reads it again keeping the ticks
    // (reloadAddons); any other row does nothing.
    void selectPlace(const QButtonGroup* sender);
    // Opens the option sheet on the row of the session's instKind.
    void selectOption(QObject* sender);
    // Close the option sheet that holds sender with 128 (OK) or 129 (Cancel);
    // a sender outside a dialog does nothing.
    void selectOptionOK(QWidget* sender);
    void selectOptionCancel(QWidget* sender);
    // Quits at once once a pass has ended, else asks the quit question.
    // Quitting during a copy stops the pass first (see terminate).
    void doneBtnPushed(QObject* sender);
    // Row 0 of instMatrix runs the install pass; any other row, none
    // included, the uninstall pass.
    void beginInstall(QObject* sender);

    // Shows page pageNo with its buttons and texts; a page outside 0 to 2
    // changes nothing.
    void pageMove();
    // Shows, below the list, how many files its last fill could not list;
    // nothing when it listed all.
    void showUnlistedCount();
    // Shows on the last page what the pass would do now with each ticked
    // add-on (planInstall or planUninstall, by the row of instMatrix, under
    // instKind), its counts above. While a pass runs its plan stays shown.
    void showPlan();
    // Sets the texts of a messageCode; any other number does nothing.
    void messageText(qint64 code);
    // Shows the quit question on window.
    void quitAlertSheet();
    // End handler of the quit question: 1 ("Quit") terminates.
    void runQuitAlertSheetDidEnd(int returnCode);
    // End handler of the option sheet: 128 stores the selected row in the
    // session's instKind.
    void selectOptionDidEnd(int returnCode);

signals:
    // The application is to end now; the front end quits its event loop.
    void terminateRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void terminate();
    // Shows text, the destination folder, in destPathField; or, when there is
    // none, text as why there is none in prefProblemLine by it.
    void showDestPath(const QString& text);
    void connectControls();
    bool windowKeyPressed(int key);
    void showPassControls();
    void showPassWaiting(const QString& text);
    void noteAddonBegun(qint64 position, qint64 total, const QString& name, bool trashing);
    void showProgress();
    void showPassEnded();
    // Makes the plan anew at the next round of the event loop: whole, or
    // only for the rows of the list from first to last, whose ticks changed.
    void schedulePlan();
    void schedulePlanRows(int first, int last);
    void showPlanChanges();
    void showPlanCounts(bool install);

    std::unique_ptr<Ui::wizardWindow> ui;
    std::unique_ptr<Ui::optionPanel> optionUi;
    std::unique_ptr<qtAlertSheetHost> sheets;
    std::unique_ptr<copyWorker> copies;
    // Coalesces the changes of ticks, kind and policy into one new plan.
    QTimer planTimer;
    // The plan shown on the last page, of the install pass or not; a tick
    // changes one add-on's entry, which is made anew alone, where a list of
    // thousands would take longer to plan whole than a click may.
    passPlan shownPlan;
    bool shownPlanInstall = true;
    // The rows whose ticks changed since the plan was shown, unless the
    // whole plan is due anyway (a new list, kind or policy, a pass's end).
    std::vector<qint64> changedRows;
    bool wholePlanDue = true;
    // The add-on in hand as the pass last said it, shown at the next tick of
    // progressTimer: a pass may go through thousands of add-ons a second, and
    // showing each would cost the window more than the pass.
    struct addonInHand {
        qint64 position = 0;
        qint64 total = 0;
        QString name;
        bool trashing = false;
        bool shown = true;
    } inHand;
    // Shows the add-on in hand and the bytes of the copy in hand while a
    // pass goes through its add-ons.
    QTimer progressTimer;
    // Set once the application ends, so the closing window asks nothing more.
    bool terminating = false;
};
