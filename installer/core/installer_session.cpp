// The settings read at launch, the install pass and the uninstall pass.
#include "installer_session.h"
#include "enable_flag.h"
#include "install_leftovers.h"
#include "installer_item.h"
#include "installer_pref.h"
#include "pass_report.h"
#include "pass_sheets.h"
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

// One piece of the copy phase's file work: what it works on and, once it is
// back, what came of it. Shared by the session and copyThread; the session
// reads the results only after the work is back.
struct installerSession::copyJob {
    qint64 index = -1; // -1: the preparation of the destination folder
    QString name;
    bool wasInstalled = false;
    bool done = false;
    QString reason;
    copyProgress progress;
};

installerSession::installerSession(desktopServices& services, QObject* parent)
    : QObject(parent), services(services) {}

void installerSession::showSheet(const alertSheetTexts& texts, std::function<void(int)> didEnd) {
    // The end handler may run after the window closed the session down.
    QPointer<installerSession> self(this);
    auto guarded = [self, didEnd = std::move(didEnd)](int returnCode) {
        if (self && didEnd) {
            didEnd(returnCode);
        }
    };
    if (sheetHost) {
        sheetHost->beginAlertSheet(texts, std::move(guarded));
        return;
    }
    // Nobody to ask: the default button answers, later, as a sheet would.
    QTimer::singleShot(0, this, [guarded] { guarded(alertDefaultReturn); });
}

bool installerSession::canRunPass() const {
    return !destFullPath.isEmpty() && QDir::isAbsolutePath(destFullPath);
}

void installerSession::loadInstallerPref() {
    destPath.clear();
    destFullPath.clear();
    prefProblemText.clear();

    const std::variant<QByteArray, prefProblem> data = readInstallerPrefData(services);
    const std::variant<QString, prefProblem> parsed =
        std::holds_alternative<QByteArray>(data)
            ? parseInstallerPref(std::get<QByteArray>(data))
            : std::variant<QString, prefProblem>(std::get<prefProblem>(data));
    if (const QString* subfolder = std::get_if<QString>(&parsed)) {
        destPath = *subfolder;
        destFullPath = destinationFolderPath(services.homePath(), destPath);
        emit destPathLoaded(destFullPath);
        return;
    }
    QString why;
    switch (std::get<prefProblem>(parsed)) {
    case prefProblem::unreadable:
        why = tr("it cannot be read at any of its three places.");
        break;
    case prefProblem::notRegularFile:
        why = tr("it is not a regular file.");
        break;
    case prefProblem::tooLarge:
        why = tr("it is larger than 64 KiB.");
        break;
    case prefProblem::tooShort:
        why = tr("it is shorter than its length bytes say.");
        break;
    case prefProblem::notUtf8:
        why = tr("its destination folder is not valid UTF-8.");
        break;
    case prefProblem::nulCharacter:
        why = tr("its destination folder holds a NUL character.");
        break;
    case prefProblem::parentComponent:
        why = tr("its destination folder holds a \"..\" component.");
        break;
    case prefProblem::noSubfolder:
        why = tr("its destination folder names no folder below \"Application Support\".");
        break;
    }
    prefProblemText = tr("The settings file \"_pref\" cannot be used: %1").arg(why);
    emit destPathLoaded(prefProblemText);
}

const copyProgress* installerSession::copyInHand() const {
    return inHand ? &inHand->progress : nullptr;
}

bool installerSession::stopPass() {
    if (!inHand) {
        return false;
    }
    stopping = true;
    inHand->progress.cancelled = true;
    return true;
}

// Called once the work in hand is back.
bool installerSession::endIfStopped() {
    if (!stopping) {
        return false;
    }
    stopping = false;
    running = false;
    emit passStopped();
    return true;
}

void installerSession::itemInstall() {
    if (!canRunPass() || !listCntl) {
        return;
    }
    running = true;
    account = passAccount(passKind::install);
    preCount = 0;
    itemInstallPre();
}

void installerSession::itemInstallPre() {
    if (!services.fileExists(destFullPath)) {
        itemInstallPost();
        return;
    }
    const QString itemFolder = installerItemFolder();
    for (; preCount < listCntl->getAddonCount(); ++preCount) {
        const std::optional<planEntry> check = installCheck(preCount, itemFolder);
        if (!check) {
            continue;
        }
        switch (check->action) {
        case planAction::keep:
            listCntl->setAddonEnbl(preCount, untickedFlag);
            account.record(preCount, check->name, addonOutcome::kept);
            break;
        case planAction::ask:
            // Suspended here; the answer's end handler goes on after this add-on.
            showAlertSheet(preCount);
            return;
        case planAction::installNew:
        case planAction::replace:
        case planAction::trash:
            // Stays ticked: the copy phase installs or replaces it (trash
            // is the uninstall pass's and never comes from the check).
            break;
        }
    }
    itemInstallPost();
}

std::optional<planEntry> installerSession::installCheck(qint64 index, const QString& itemFolder) {
    if (!isTicked(listCntl->getAddonEnbl(index))) {
        return std::nullopt;
    }
    const QString name = listCntl->getAddonName(index);
    const itemExistsResult exists = itemExists(name, itemFolder + QLatin1Char('/') + name);
    switch (decideReplace(replacePolicyOf(instKind), exists)) {
    case replaceDecision::untick:
        return planEntry{index, name, planAction::keep};
    case replaceDecision::ask:
        return planEntry{index, name, planAction::ask};
    case replaceDecision::keepTicked:
        break;
    }
    return planEntry{index, name,
                     exists == itemExistsResult::itemMissing ? planAction::installNew
                                                             : planAction::replace};
}

QString installerSession::installerItemFolder() const {
    return locateInstallerItem(services);
}

itemExistsResult installerSession::itemExists(const QString& name, const QString& source) {
    // The doubled "/" names the same item as destFullPath followed by name.
    const QString destination = destFullPath + QLatin1Char('/') + name;
    if (!services.fileExists(destination)) {
        return itemExistsResult::itemMissing;
    }
    const std::optional<QDateTime> installed = services.creationDate(destination);
    const std::optional<QDateTime> offered = services.creationDate(source);
    if (!installed || !offered) {
        return itemExistsResult::installedAsNewOrOlder;
    }
    return *offered < *installed ? itemExistsResult::installedNewer
                                 : itemExistsResult::installedAsNewOrOlder;
}

void installerSession::showAlertSheet(qint64 index) {
    const QString name = listCntl->getAddonName(index);
    // The same paths as itemExists compares.
    const alertSheetTexts texts = passSheets::replaceQuestion(
        name, services.creationDate(destFullPath + QLatin1Char('/') + name),
        services.creationDate(installerItemFolder() + QLatin1Char('/') + name));
    showSheet(texts, [this, index](int returnCode) { runAlertSheetDidEnd(returnCode, index); });
}

void installerSession::runAlertSheetDidEnd(int returnCode, qint64 contextInfo) {
    if (returnCode == alertDefaultReturn) {
        listCntl->setAddonEnbl(contextInfo, untickedFlag);
        account.record(contextInfo, listCntl->getAddonName(contextInfo), addonOutcome::kept);
    }
    ++preCount;
    itemInstallPre();
}

void installerSession::itemInstallPost() {
    if (!canRunPass() || !listCntl) {
        return;
    }
    running = true;
    installFailures.clear();
    const QString folder = destFullPath;
    desktopServices* files = &services;
    auto prepare = [folder, files] {
        // A folder that cannot be made shows in the reason of each copy below.
        if (!files->fileExists(folder)) {
            files->createDirectory(folder);
        }
        // What a pass that was killed left; what cannot be removed stays
        // hidden from the list and is tried again at the next pass.
        removeInstallLeftovers(folder);
    };
    if (!copyThread) {
        prepare();
        beginCopies();
        return;
    }
    inHand = std::make_shared<copyJob>();
    copyThread->run(prepare, [this] {
        inHand.reset();
        if (!endIfStopped()) {
            beginCopies();
        }
    });
}

void installerSession::beginCopies() {
    copySource = installerItemFolder();
    postCount = 0;
    copiedCount = 0;
    copyTotal = 0;
    for (qint64 index = 0; index < listCntl->getAddonCount(); ++index) {
        copyTotal += isTicked(listCntl->getAddonEnbl(index)) ? 1 : 0;
    }
    copyNext();
}

// From postCount on: hands the next ticked add-on to copyThread and returns,
// to be called again when its copy is back; without a copy thread, copies
// each in turn here. Ends the pass after the last one.
void installerSession::copyNext() {
    for (; postCount < listCntl->getAddonCount(); ++postCount) {
        if (!isTicked(listCntl->getAddonEnbl(postCount))) {
            continue;
        }
        auto job = std::make_shared<copyJob>();
        job->index = postCount;
        job->name = listCntl->getAddonName(postCount);
        job->wasInstalled = services.fileExists(destFullPath + job->name);
        emit copyBegun(copiedCount, copyTotal, job->name);
        auto work = [this, job, source = copySource] {
            job->done = fileDeleteAndCopy(source, job->name, &job->reason, &job->progress);
        };
        if (!copyThread) {
            work();
            recordCopy(*job);
            continue;
        }
        inHand = job;
        ++postCount;
        copyThread->run(work, [this, job] {
            inHand.reset();
            recordCopy(*job);
            if (!endIfStopped()) {
                copyNext();
            }
        });
        return;
    }
    endExecAlertSheet();
    finFlg = true;
    running = false;
    emit passEnded();
}

void installerSession::recordCopy(const copyJob& job) {
    ++copiedCount;
    if (!job.done) {
        installFailures << passReport::failureLine(passKind::install, job.name, job.reason);
        account.record(job.index, job.name, addonOutcome::failed, job.reason);
        return;
    }
    account.record(job.index, job.name,
                   job.wasInstalled ? addonOutcome::replaced : addonOutcome::installed);
}

bool installerSession::fileDeleteAndCopy(const QString& path, const QString& name, QString* reason,
                                         copyProgress* progress) {
    if (!canRunPass()) {
        if (reason) {
            *reason = tr("there is no destination folder.");
        }
        return false;
    }
    const QString source = path + QLatin1Char('/') + name;
    const QString destination = destFullPath + name;
    // Install and uninstall agree: the uninstall list does not enter a
    // link to a folder, so nothing is installed through one.
    // "Sub/Deep/Tool" passes through "Sub" and "Sub/Deep".
    for (qsizetype slash = name.indexOf(QLatin1Char('/')); slash >= 0;
         slash = name.indexOf(QLatin1Char('/'), slash + 1)) {
        const QString folder = name.left(slash);
        if (services.isSymbolicLink(destFullPath + folder)) {
            if (reason) {
                *reason = tr("its folder \"%1\" is a symbolic link.").arg(folder);
            }
            return false;
        }
    }
    // An add-on "Sub/Tool" needs the folder Sub in the destination folder.
    const QString parent = QFileInfo(destination).path();
    if (!services.isFolder(parent) && !services.createDirectory(parent)) {
        if (reason) {
            *reason = tr("its folder could not be created.");
        }
        return false;
    }
    QString why;
    // A file is replaced in one rename. A folder is exchanged for the whole
    // copy and only then removed, so that a failure or a kill never leaves
    // the place empty.
    if (services.isRealFolder(destination)) {
        QString aside;
        if (!services.replaceFolderWithCopy(source, destination, &aside, &why, progress)) {
            if (reason) {
                *reason = tr("the copy failed (%1).").arg(why);
            }
            return false;
        }
        // The add-on is in place. What of the folder cannot be removed now
        // is an auxiliary item, which the next pass removes.
        services.removeItem(aside);
        services.waitOneSecond();
        return true;
    }
    if (!services.replaceWithCopy(source, destination, &why, progress)) {
        if (reason) {
            *reason = tr("the copy failed (%1).").arg(why);
        }
        return false;
    }
    return true;
}

void installerSession::endExecAlertSheet() {
    // The notice only closes; there is nothing to go on with.
    showSheet(passSheets::endNotice(account, installFailures), nullptr);
}

void installerSession::itemUninstall() {
    if (!canRunPass() || !listCntl) {
        return;
    }
    running = true;
    trashFailures.clear();
    account = passAccount(passKind::uninstall);
    // As at the start of the copy phase.
    removeInstallLeftovers(destFullPath);
    for (qint64 index = 0; index < listCntl->getAddonCount(); ++index) {
        const std::optional<planEntry> check = uninstallCheck(index);
        if (!check) {
            continue;
        }
        QString reason;
        if (!moveFileToTrash(destFullPath + check->name, &reason)) {
            trashFailures << passReport::failureLine(passKind::uninstall, check->name, reason);
            account.record(index, check->name, addonOutcome::failed, reason);
            continue;
        }
        account.record(index, check->name, addonOutcome::trashed);
    }
    finFlg = true;
    // One notice, whatever came of it: with the files that stayed, if any.
    showSheet(passSheets::uninstallNotice(account, trashFailures), nullptr);
    running = false;
    emit passEnded();
}

std::optional<planEntry> installerSession::uninstallCheck(qint64 index) {
    if (!isTicked(listCntl->getAddonEnbl(index))) {
        return std::nullopt;
    }
    const QString name = listCntl->getAddonName(index);
    if (!services.fileExists(destFullPath + name)) {
        return std::nullopt;
    }
    return planEntry{index, name, planAction::trash};
}

bool installerSession::moveFileToTrash(const QString& path, QString* reason) {
    return services.moveToTrash(path, reason);
}

passPlan installerSession::planInstall() {
    passPlan plan;
    if (!canRunPass() || !listCntl) {
        return plan;
    }
    // Where the destination folder is missing the pass skips its check phase;
    // the check finds nothing installed there either and gives installNew.
    const QString itemFolder = installerItemFolder();
    for (qint64 index = 0; index < listCntl->getAddonCount(); ++index) {
        if (std::optional<planEntry> entry = installCheck(index, itemFolder)) {
            plan.entries.push_back(std::move(*entry));
        }
    }
    return plan;
}

passPlan installerSession::planUninstall() {
    passPlan plan;
    if (!canRunPass() || !listCntl) {
        return plan;
    }
    for (qint64 index = 0; index < listCntl->getAddonCount(); ++index) {
        if (std::optional<planEntry> entry = uninstallCheck(index)) {
            plan.entries.push_back(std::move(*entry));
        }
    }
    return plan;
}
