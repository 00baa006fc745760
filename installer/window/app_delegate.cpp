// The wizard controller: the installer's window of three pages over the
// session's settings, add-on list and passes.
#include "app_delegate.h"
#include "ui_option_panel.h"
#include "ui_wizard.h"
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// The option sheet's codes of its OK and Cancel buttons.
constexpr int optionOKReturn = 128;
constexpr int optionCancelReturn = 129;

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

VESKAInstallerAppDelegate::VESKAInstallerAppDelegate(desktopServices& services, QObject* parent)
    : installerSession(services, parent), ui(std::make_unique<Ui::wizardWindow>()),
      optionUi(std::make_unique<Ui::optionPanel>()) {
    window = new QWidget;
    ui->setupUi(window);
    optionPanel = new QDialog(window);
    optionUi->setupUi(optionPanel);
    sheets = std::make_unique<qtAlertSheetHost>(window);
    sheetHost = sheets.get();

    // Row i of a matrix is the button with id i.
    ui->instRows->setId(ui->installRow, 0);
    ui->instRows->setId(ui->uninstallRow, 1);
    const QList<QRadioButton*> optionRows = {optionUi->replaceAllRow, optionUi->keepAllRow,
                                             optionUi->askAllRow, optionUi->keepNewerRow,
                                             optionUi->askNewerRow};
    for (int row = 0; row < optionRows.size(); ++row)
        optionUi->optionRows->setId(optionRows[row], row);

    listCntl = new listController(services, this);
    ui->listTable->setModel(listCntl);
    // The column's identifier is no heading for a person; the label above says it.
    ui->listTable->horizontalHeader()->setVisible(false);
    ui->listTable->horizontalHeader()->setStretchLastSection(true);

    window->installEventFilter(this);
    optionPanel->installEventFilter(this);
    connectControls();
    showUnlistedCount();
}

VESKAInstallerAppDelegate::~VESKAInstallerAppDelegate() {
    sheetHost = nullptr;
    delete window; // with it the option sheet and any sheet still open
}

void VESKAInstallerAppDelegate::connectControls() {
    connect(ui->prevButton, &QPushButton::clicked, this, [this] { prevBtnPushed(ui->prevButton); });
    connect(ui->nextButton, &QPushButton::clicked, this, [this] { nextBtnPushed(ui->nextButton); });
    connect(ui->instRows, &QButtonGroup::idClicked, this, [this] { selectPlace(ui->instRows); });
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
}

void VESKAInstallerAppDelegate::applicationDidFinishLaunching() {
    pageNo = 0;
    pageMove();
    instKind = askNewer;
    destFullPath = QString();
    loadInstallerPref();
    finFlg = false;
}

bool VESKAInstallerAppDelegate::applicationShouldTerminateAfterLastWindowClosed() {
    if (finFlg)
        return true;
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
    qint64 code = 0;
    if (row == 0)
        code = 11;
    else if (row == 1)
        code = 12;
    else
        return;
    ui->tabPlace->setCurrentIndex(static_cast<int>(row));
    messageText(code);
}

void VESKAInstallerAppDelegate::selectPlace(const QButtonGroup* sender) {
    const qint64 row = selectedRow(sender);
    if (row == 0)
        listCntl->getInstallerItem();
    else if (row == 1)
        listCntl->getUninstallerItem(destFullPath);
}

void VESKAInstallerAppDelegate::selectOption(QObject*) {
    if (QAbstractButton* row = optionUi->optionRows->button(static_cast<int>(instKind)))
        row->setChecked(true);
    if (QAbstractButton* selected = optionUi->optionRows->checkedButton())
        selected->setFocus();
    optionPanel->open();
}

void VESKAInstallerAppDelegate::selectOptionOK(QWidget* sender) {
    auto* sheet = qobject_cast<QDialog*>(sender->window());
    if (!sheet)
        return;
    sheet->hide();
    sheet->done(optionOKReturn);
}

void VESKAInstallerAppDelegate::selectOptionCancel(QWidget* sender) {
    auto* sheet = qobject_cast<QDialog*>(sender->window());
    if (!sheet)
        return;
    sheet->hide();
    sheet->done(optionCancelReturn);
}

void VESKAInstallerAppDelegate::selectOptionDidEnd(int returnCode) {
    if (returnCode == optionOKReturn)
        instKind = selectedRow(optionUi->optionRows);
}

void VESKAInstallerAppDelegate::doneBtnPushed(QObject*) {
    if (finFlg) {
        terminate();
        return;
    }
    quitAlertSheet();
}

void VESKAInstallerAppDelegate::beginInstall(QObject*) {
    if (selectedRow(ui->instRows) == 0)
        itemInstall();
    else
        itemUninstall();
}

void VESKAInstallerAppDelegate::pageMove() {
    switch (pageNo) {
    case 0:
        ui->prevButton->setEnabled(false);
        ui->nextButton->setEnabled(true);
        messageText(0);
        break;
    case 1:
        ui->prevButton->setEnabled(true);
        ui->nextButton->setEnabled(true);
        selectKind(nullptr);
        break;
    case 2:
        ui->prevButton->setEnabled(true);
        ui->nextButton->setEnabled(false);
        messageText(selectedRow(ui->instRows) == 0 ? 21 : 22);
        // Without a usable settings file there is no destination folder to
        // work on; destPathField tells why.
        ui->instButton->setEnabled(canRunPass());
        break;
    default:
        break;
    }
    ui->tabPanel->setCurrentIndex(static_cast<int>(pageNo));
}

void VESKAInstallerAppDelegate::showUnlistedCount() {
    const qint64 unlisted = listCntl->getUnlistedCount();
    setFieldText(ui->unlistedLine,
                 unlisted == 0 ? QString()
                               : tr("%1 files could not be listed: their names are not valid "
                                    "UTF-8 or are too long.")
                                     .arg(unlisted));
    ui->unlistedLine->setVisible(unlisted > 0);
}

void VESKAInstallerAppDelegate::messageText(qint64 code) {
    const QString nextLine = tr("If it may, please push \"next\" button.");
    const QString checkLine = tr("Verify that the necessary item is checked.");
    switch (code) {
    case 0:
        setFieldText(ui->messageSpace,
                     nextLine + '\n' +
                         tr("Installation does not start yet, if pushing the button."));
        break;
    case 11:
        setFieldText(ui->messageSpace,
                     checkLine + '\n' + nextLine + '\n' +
                         tr("Installation does not start yet, if pushing the button."));
        break;
    case 12:
        setFieldText(ui->messageSpace,
                     checkLine + '\n' + nextLine + '\n' +
                         tr("Uninstallation does not start yet, if pushing the button."));
        break;
    case 21:
        ui->instButton->setText(tr("Install"));
        setFieldText(ui->noticeSpace,
                     tr("When the \"Install\" button is pushed, installation starts.") + "\n\n" +
                         tr("To discontinue installation, push \"Done\" button under the left."));
        setFieldText(ui->messageSpace, QString());
        break;
    case 22:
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
    sheetHost->beginAlertSheet(texts,
                               [this](int returnCode) { runQuitAlertSheetDidEnd(returnCode); });
}

void VESKAInstallerAppDelegate::runQuitAlertSheetDidEnd(int returnCode) {
    if (returnCode == alertDefaultReturn)
        terminate();
}

void VESKAInstallerAppDelegate::terminate() {
    terminating = true;
    emit terminateRequested();
}

void VESKAInstallerAppDelegate::showDestPath(const QString& text) {
    ui->destPathField->setText(text);
    ui->destPathField->setCursorPosition(0);
    ui->destPathField->setToolTip(text);
}

bool VESKAInstallerAppDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window && event->type() == QEvent::Close) {
        if (terminating)
            return false;
        if (applicationShouldTerminateAfterLastWindowClosed()) {
            terminate();
            return false;
        }
        event->ignore();
        return true;
    }
    if (watched == window && event->type() == QEvent::KeyPress)
        return windowKeyPressed(static_cast<QKeyEvent*>(event)->key());
    if (watched == optionPanel) {
        // Escape and the close box mean Cancel here: the sheet ends with 129,
        // never with the dialog's own 0.
        const bool escape = event->type() == QEvent::KeyPress &&
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (escape || event->type() == QEvent::Close) {
            event->ignore();
            if (optionPanel->isVisible())
                optionUi->cancelButton->click();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Return and Enter that no control of the window took: a focused push button
// is pressed, else the next button, the window's default.
bool VESKAInstallerAppDelegate::windowKeyPressed(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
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
