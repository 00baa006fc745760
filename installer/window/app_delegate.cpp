// The wizard controller: the installer's window of three pages over a
// session of its own, its settings, add-on list and passes.
#include "app_delegate.h"
#include "pass_report.h"
#include "ui_option_panel.h"
#include "ui_wizard.h"
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidgetItem>

namespace {

// The option sheet's codes of its OK and Cancel buttons.
constexpr int optionOKReturn = 128;
constexpr int optionCancelReturn = 129;

// An add-on from this size on gets a bar of its own for its bytes: below it
// a copy is over too soon for one to be read.
constexpr long long largeAddonBytes = 16LL << 20;
// How often the add-on in hand and the bytes of the copy in hand are shown
// anew: about 30 times a second, as often as an eye follows.
constexpr int progressMilliseconds = 33;

// Past this many changed ticks the plan is made anew whole.
constexpr std::size_t maxChangedRows = 256;

// A row of the plan list: the add-on's name and what the pass will do.
QTreeWidgetItem* planRow(const planEntry& entry) {
    return new QTreeWidgetItem({entry.name, passReport::actionName(entry.action, entry.reason)});
}

// The row selected in a group of radio rows; -1 when none is.
qint64 selectedRow(const QButtonGroup* rows) {
    return rows ? rows->checkedId() : -1;
}

// A guidance text: shown, and given to screen readers as the description of
// the field, whose accessible name says which field it is.
void setFieldText(QLabel* field, const QString& text) {
    field->setText(text);
    field->setAccessibleDescription(text);
}

} // namespace

QIcon windowIcon() {
    // Built into the program (installer/window/CMakeLists.txt).
    return QIcon(QStringLiteral(":/VESKAInstaller/VESKAInstaller.svg"));
}

VESKAInstallerAppDelegate::VESKAInstallerAppDelegate(desktopServices& services, QObject* parent)
    : QObject(parent), session(services), ui(std::make_unique<Ui::wizardWindow>()),
      optionUi(std::make_unique<Ui::optionPanel>()) {
    window = new QWidget;
    ui->setupUi(window);
    window->setWindowIcon(windowIcon());
    optionPanel = new QDialog(window);
    optionUi->setupUi(optionPanel);
    sheets = std::make_unique<qtAlertSheetHost>(window);
    session.sheetHost = sheets.get();

    // Row i of a matrix is the button with id i.
    ui->instRows->setId(ui->installRow, 0);
    ui->instRows->setId(ui->uninstallRow, 1);
    const QList<QRadioButton*> optionRows = {optionUi->replaceAllRow, optionUi->keepAllRow,
                                             optionUi->askAllRow, optionUi->keepNewerRow,
                                             optionUi->askNewerRow};
    for (int row = 0; row < optionRows.size(); ++row) {
        optionUi->optionRows->setId(optionRows[row], row);
    }

    listCntl = new listController(services, this);
    session.listCntl = listCntl;
    ui->listTable->setModel(listCntl);
    // The column's identifier is no heading for a person; the label above says it.
    ui->listTable->horizontalHeader()->setVisible(false);
    ui->listTable->horizontalHeader()->setStretchLastSection(true);
    ui->planList->header()->setStretchLastSection(false);
    ui->planList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ui->planList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    ui->progressPanel->hide();
    ui->prefProblemLine->hide();

    copies = std::make_unique<copyWorker>();
    session.copyThread = copies.get();
    planTimer.setSingleShot(true);
    planTimer.setInterval(0);
    progressTimer.setInterval(progressMilliseconds);

    window->installEventFilter(this);
    optionPanel->installEventFilter(this);
    connectControls();
    showUnlistedCount();
}

VESKAInstallerAppDelegate::~VESKAInstallerAppDelegate() {
    session.sheetHost = nullptr;
    // The copy in hand ends before the session it reports to; what is not
    // begun yet is not begun (see stopPass).
    session.stopPass();
    session.copyThread = nullptr;
    copies.reset();
    delete window; // with it the option sheet and any sheet still open
}

void VESKAInstallerAppDelegate::connectControls() {
    connect(ui->prevButton, &QPushButton::clicked, this, [this] { prevBtnPushed(ui->prevButton); });
    connect(ui->nextButton, &QPushButton::clicked, this, [this] { nextBtnPushed(ui->nextButton); });
    connect(ui->instRows, &QButtonGroup::idClicked, this, [this] { selectPlace(ui->instRows); });
    // A screen reader's toggle action checks a row without a click; the list
    // follows it all the same. A click that changes the row fills it twice.
    connect(ui->instRows, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) {
            selectPlace(ui->instRows);
        }
    });
    connect(ui->optionButton, &QPushButton::clicked, this,
            [this] { selectOption(ui->optionButton); });
    connect(ui->instButton, &QPushButton::clicked, this, [this] { beginInstall(ui->instButton); });
    connect(ui->doneButton, &QPushButton::clicked, this, [this] { doneBtnPushed(ui->doneButton); });
    connect(optionUi->okButton, &QPushButton::clicked, this,
            [this] { selectOptionOK(optionUi->okButton); });
    connect(optionUi->cancelButton, &QPushButton::clicked, this,
            [this] { selectOptionCancel(optionUi->cancelButton); });
    connect(optionPanel, &QDialog::finished, this,
            [this](int returnCode) { selectOptionDidEnd(returnCode); });
    // Every fill of the list resets the model.
    connect(listCntl, &QAbstractItemModel::modelReset, this, [this] { showUnlistedCount(); });
    // The plan follows the ticks and the kind (which refills the list); the
    // policy starts it in selectOptionDidEnd.
    connect(listCntl, &QAbstractItemModel::modelReset, this, [this] { schedulePlan(); });
    connect(listCntl, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) {
                schedulePlanRows(first.row(), last.row());
            });
    connect(&planTimer, &QTimer::timeout, this, [this] { showPlanChanges(); });
    connect(&session, &installerSession::destPathLoaded, this,
            [this](const QString& text) { showDestPath(text); });
    connect(&session, &installerSession::copyBegun, this,
            [this](qint64 position, qint64 total, const QString& name) {
                noteAddonBegun(position, total, name, false);
            });
    connect(&session, &installerSession::trashBegun, this,
            [this](qint64 position, qint64 total, const QString& name) {
                noteAddonBegun(position, total, name, true);
            });
    connect(&session, &installerSession::passWaiting, this,
            &VESKAInstallerAppDelegate::showPassWaiting);
    connect(&progressTimer, &QTimer::timeout, this, [this] { showProgress(); });
    connect(&session, &installerSession::passEnded, this, [this] { showPassEnded(); });
    connect(&session, &installerSession::passStopped, this, [this] {
        showPassEnded();
        if (terminating) {
            emit terminateRequested();
        }
    });
}

void VESKAInstallerAppDelegate::applicationDidFinishLaunching() {
    pageNo = 0;
    pageMove();
    session.instKind = askNewer;
    session.destFullPath = QString();
    session.loadInstallerPref();
    session.finFlg = false;
}

bool VESKAInstallerAppDelegate::applicationShouldTerminateAfterLastWindowClosed() {
    if (session.finFlg) {
        return true;
    }
    quitAlertSheet();
    return false;
}

void VESKAInstallerAppDelegate::prevBtnPushed(QObject*) {
    pageNo -= 1;
    pageMove();
}

void VESKAInstallerAppDelegate::nextBtnPushed(QObject*) {
    pageNo += 1;
    pageMove();
}

void VESKAInstallerAppDelegate::selectKind(QObject*) {
    const qint64 row = selectedRow(ui->instRows);
    messageCode code = kindPageMessage;
    if (row == 0) {
        code = installListMessage;
    } else if (row == 1) {
        code = uninstallListMessage;
    } else {
        return;
    }
    ui->tabPlace->setCurrentIndex(static_cast<int>(row));
    messageText(code);
}

void VESKAInstallerAppDelegate::selectPlace(const QButtonGroup* sender) {
    const qint64 row = selectedRow(sender);
    if (row != 0 && row != 1) {
        return;
    }
    // The place shown chosen again reads it again and keeps the ticks.
    const QString folder = row == 0 ? session.installerItemFolder() : session.destFullPath;
    if (folder == listCntl->filledFolder()) {
        listCntl->reloadAddons();
    } else if (row == 0) {
        listCntl->getInstallerItem();
    } else {
        listCntl->getUninstallerItem(session.destFullPath);
    }
}

void VESKAInstallerAppDelegate::selectOption(QObject*) {
    if (QAbstractButton* row = optionUi->optionRows->button(static_cast<int>(session.instKind))) {
        row->setChecked(true);
    }
    if (QAbstractButton* selected = optionUi->optionRows->checkedButton()) {
        selected->setFocus();
    }
    optionPanel->open();
}

void VESKAInstallerAppDelegate::selectOptionOK(QWidget* sender) {
    auto* sheet = qobject_cast<QDialog*>(sender->window());
    if (!sheet) {
        return;
    }
    sheet->hide();
    sheet->done(optionOKReturn);
}

void VESKAInstallerAppDelegate::selectOptionCancel(QWidget* sender) {
    auto* sheet = qobject_cast<QDialog*>(sender->window());
    if (!sheet) {
        return;
    }
    sheet->hide();
    sheet->done(optionCancelReturn);
}

void VESKAInstallerAppDelegate::selectOptionDidEnd(int returnCode) {
    if (returnCode == optionOKReturn) {
        session.instKind = selectedRow(optionUi->optionRows);
        schedulePlan();
    }
}

void VESKAInstallerAppDelegate::doneBtnPushed(QObject*) {
    if (session.finFlg) {
        terminate();
        return;
    }
    quitAlertSheet();
}

void VESKAInstallerAppDelegate::beginInstall(QObject*) {
    if (selectedRow(ui->instRows) == 0) {
        session.itemInstall();
    } else {
        session.itemUninstall();
    }
    // A pass that asks, or copies on the copy thread, is still under way.
    showPassControls();
}

// While a pass runs, nothing that could start another one or change its
// list takes input: the start and option buttons, and the page buttons that
// lead to the ticks and the kind. Done and closing the window stay.
void VESKAInstallerAppDelegate::showPassControls() {
    const bool idle = !session.passRunning();
    ui->optionButton->setEnabled(idle);
    if (idle) {
        pageMove();
        return;
    }
    ui->instButton->setEnabled(false);
    ui->prevButton->setEnabled(false);
    ui->nextButton->setEnabled(false);
}

// Called once per add-on: only the first of a pass shows at once, the
// others wait for the next tick of progressTimer, the latest one winning.
void VESKAInstallerAppDelegate::noteAddonBegun(qint64 position, qint64 total, const QString& name,
                                               bool trashing) {
    inHand = {position, total, name, trashing, false};
    if (progressTimer.isActive()) {
        return;
    }
    showPassControls();
    // The total stays the same through a pass.
    ui->addonProgressBar->setRange(0, static_cast<int>(total));
    // %v is the bar's own: the add-ons done.
    ui->addonProgressBar->setFormat(tr("%v of %n add-on(s)", nullptr, static_cast<int>(total)));
    ui->byteProgressBar->hide();
    showProgress();
    ui->addonProgressBar->show();
    ui->progressPanel->show();
    progressTimer.start();
}

void VESKAInstallerAppDelegate::showPassWaiting(const QString& text) {
    showPassControls();
    ui->copyNameLabel->setLine(text);
    ui->addonProgressBar->hide();
    ui->byteProgressBar->hide();
    ui->progressPanel->show();
}

void VESKAInstallerAppDelegate::showProgress() {
    // The moves to the Trash are handed out in runs: which of a run is in
    // hand, the thread says.
    if (inHand.trashing) {
        qint64 position = 0;
        QString name;
        if (session.trashInHand(position, name) && name != inHand.name) {
            inHand.position = position;
            inHand.name = name;
            inHand.shown = false;
        }
    }
    if (!inHand.shown) {
        inHand.shown = true;
        ui->addonProgressBar->setValue(static_cast<int>(inHand.position));
        ui->copyNameLabel->setLine(inHand.trashing
                                       ? tr("Moving \"%1\" to the Trash…").arg(inHand.name)
                                       : tr("Copying \"%1\"…").arg(inHand.name));
    }
    const copyProgress* progress = session.copyInHand();
    if (!progress) {
        return;
    }
    const long long total = progress->total;
    const long long copied = std::min(progress->copied.load(), total);
    if (total < largeAddonBytes) {
        return;
    }
    const QLocale locale;
    // The bar's range is the form's; the copy's bytes are spread over it.
    QProgressBar* bar = ui->byteProgressBar;
    bar->setValue(bar->minimum() +
                  static_cast<int>(copied * (bar->maximum() - bar->minimum()) / total));
    bar->setFormat(
        tr("%1 of %2").arg(locale.formattedDataSize(copied), locale.formattedDataSize(total)));
    bar->show();
}

void VESKAInstallerAppDelegate::showPassEnded() {
    progressTimer.stop();
    inHand = {};
    ui->progressPanel->hide();
    // The trashed add-ons are gone from the destination folder; the list
    // shows what is left there, ticked as the user left it.
    if (session.account.kind == passKind::uninstall && !terminating) {
        listCntl->reloadAddons();
    }
    showPassControls();
    schedulePlan();
}

void VESKAInstallerAppDelegate::showPlan() {
    if (session.passRunning()) {
        return;
    }
    const bool install = selectedRow(ui->instRows) == 0;
    shownPlan = install ? session.planInstall() : session.planUninstall();
    shownPlanInstall = install;
    wholePlanDue = false;
    changedRows.clear();
    showPlanCounts(install);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(shownPlan.entries.size()));
    for (const planEntry& entry : shownPlan.entries) {
        rows << planRow(entry);
    }
    ui->planList->clear();
    ui->planList->addTopLevelItems(rows);
}

void VESKAInstallerAppDelegate::schedulePlan() {
    wholePlanDue = true;
    changedRows.clear();
    planTimer.start();
}

void VESKAInstallerAppDelegate::schedulePlanRows(int first, int last) {
    if (!wholePlanDue) {
        for (int row = first; row <= last; ++row) {
            changedRows.push_back(row);
        }
        // Past a few hundred, one plan made whole is as quick.
        if (changedRows.size() > maxChangedRows) {
            wholePlanDue = true;
            changedRows.clear();
        }
    }
    planTimer.start();
}

// The rows whose ticks changed, each entry made anew and put in its place in
// the plan shown; the whole plan when it is due, or when the kind changed.
void VESKAInstallerAppDelegate::showPlanChanges() {
    const bool install = selectedRow(ui->instRows) == 0;
    if (wholePlanDue || install != shownPlanInstall) {
        showPlan();
        return;
    }
    if (session.passRunning()) {
        return;
    }
    for (const qint64 row : changedRows) {
        qsizetype at = 0;
        switch (shownPlan.put(
            row, install ? session.planInstallEntry(row) : session.planUninstallEntry(row), at)) {
        case planChange::none:
            break;
        case planChange::added:
            ui->planList->insertTopLevelItem(static_cast<int>(at), planRow(shownPlan.entries[at]));
            break;
        case planChange::replaced: {
            const planEntry& entry = shownPlan.entries[at];
            QTreeWidgetItem* item = ui->planList->topLevelItem(static_cast<int>(at));
            item->setText(0, entry.name);
            item->setText(1, passReport::actionName(entry.action, entry.reason));
            break;
        }
        case planChange::removed:
            delete ui->planList->takeTopLevelItem(static_cast<int>(at));
            break;
        }
    }
    changedRows.clear();
    showPlanCounts(install);
}

void VESKAInstallerAppDelegate::showPlanCounts(bool install) {
    setFieldText(
        ui->planCounts,
        session.canRunPass()
            ? passReport::planCounts(shownPlan, install ? passKind::install : passKind::uninstall)
            : tr("Nothing can be started, as there is no destination folder. %1")
                  .arg(session.prefProblemText));
}

void VESKAInstallerAppDelegate::pageMove() {
    switch (pageNo) {
    case 0:
        ui->prevButton->setEnabled(false);
        ui->nextButton->setEnabled(true);
        messageText(kindPageMessage);
        break;
    case 1:
        ui->prevButton->setEnabled(true);
        ui->nextButton->setEnabled(true);
        selectKind(nullptr);
        break;
    case 2:
        ui->prevButton->setEnabled(true);
        ui->nextButton->setEnabled(false);
        messageText(selectedRow(ui->instRows) == 0 ? installStartMessage : uninstallStartMessage);
        // Without a usable settings file there is no destination folder to
        // work on; prefProblemLine and the plan's line tell why.
        ui->instButton->setEnabled(session.canRunPass());
        // The files may have changed since the plan was last made.
        showPlan();
        break;
    default:
        break;
    }
    ui->tabPanel->setCurrentIndex(static_cast<int>(pageNo));
}

void VESKAInstallerAppDelegate::showUnlistedCount() {
    const qint64 unlisted = listCntl->getUnlistedCount();
    setFieldText(ui->unlistedLine, passReport::unlistedLine(unlisted));
    ui->unlistedLine->setVisible(unlisted > 0);
}

void VESKAInstallerAppDelegate::messageText(qint64 code) {
    const QString nextLine = tr("If it may, please push \"next\" button.");
    const QString checkLine = tr("Verify that the necessary item is checked.");
    switch (code) {
    case kindPageMessage:
        setFieldText(ui->messageSpace,
                     nextLine + '\n' +
                         tr("Installation does not start yet, if pushing the button."));
        break;
    case installListMessage:
        setFieldText(ui->messageSpace,
                     checkLine + '\n' + nextLine + '\n' +
                         tr("Installation does not start yet, if pushing the button."));
        break;
    case uninstallListMessage:
        setFieldText(ui->messageSpace,
                     checkLine + '\n' + nextLine + '\n' +
                         tr("Uninstallation does not start yet, if pushing the button."));
        break;
    case installStartMessage:
        ui->instButton->setText(tr("Install"));
        setFieldText(ui->noticeSpace,
                     tr("When the \"Install\" button is pushed, installation starts.") + "\n\n" +
                         tr("To discontinue installation, push \"Done\" button under the left."));
        setFieldText(ui->messageSpace, QString());
        break;
    case uninstallStartMessage:
        ui->instButton->setText(tr("Uninstall"));
        setFieldText(ui->noticeSpace,
                     tr("When the \"Uninstall\" button is pushed, uninstallation starts.") +
                         "\n\n" +
                         tr("To discontinue uninstallation, push \"Done\" button under the left."));
        setFieldText(ui->messageSpace, QString());
        break;
    default:
        break;
    }
}

void VESKAInstallerAppDelegate::quitAlertSheet() {
    alertSheetTexts texts;
    texts.title = tr("Application did not finish. really quit?");
    texts.defaultButton = tr("Quit");
    texts.otherButton = tr("Cancel");
    texts.escapeButton = alertOtherReturn;
    texts.message = tr("If select quit, Application will finish.");
    // On the host of the session's sheets, so that an end notice begun
    // meanwhile waits for this question's answer.
    sheets->beginAlertSheet(texts, [this](int returnCode) { runQuitAlertSheetDidEnd(returnCode); });
}

void VESKAInstallerAppDelegate::runQuitAlertSheetDidEnd(int returnCode) {
    if (returnCode == alertDefaultReturn) {
        terminate();
    }
}

// A quit during a copy cancels the copy in hand, which leaves the installed
// item as it was, and begins no other: the window goes at once, the
// application once the copy thread is back (passStopped).
void VESKAInstallerAppDelegate::terminate() {
    terminating = true;
    if (session.stopPass()) {
        window->hide();
        return;
    }
    emit terminateRequested();
}

void VESKAInstallerAppDelegate::showDestPath(const QString& text) {
    const bool usable = session.canRunPass();
    ui->destPathField->setPath(usable ? text : QString());
    setFieldText(ui->prefProblemLine, usable ? QString() : text);
    ui->prefProblemLine->setVisible(!usable);
}

bool VESKAInstallerAppDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window && event->type() == QEvent::Close) {
        if (terminating) {
            return false;
        }
        if (applicationShouldTerminateAfterLastWindowClosed()) {
            terminate();
            return false;
        }
        event->ignore();
        return true;
    }
    if (watched == window && event->type() == QEvent::KeyPress) {
        return windowKeyPressed(static_cast<QKeyEvent*>(event)->key());
    }
    if (watched == optionPanel) {
        // Escape and the close box mean Cancel here: the sheet ends with 129,
        // never with the dialog's own 0.
        const bool escape = event->type() == QEvent::KeyPress &&
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (escape || event->type() == QEvent::Close) {
            event->ignore();
            if (optionPanel->isVisible()) {
                optionUi->cancelButton->click();
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Return and Enter that no control of the window took: a focused push button
// is pressed, else the next button, the window's default.
bool VESKAInstallerAppDelegate::windowKeyPressed(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        return false;
    }
    if (auto* button = qobject_cast<QPushButton*>(window->focusWidget());
        button && button->isEnabled()) {
        button->click();
        return true;
    }
    if (ui->nextButton->isEnabled()) {
        ui->nextButton->click();
        return true;
    }
    return false;
}
