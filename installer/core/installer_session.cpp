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

installerSession::installerSession(desktopServices& services, QObject* parent)
    : QObject(parent), copies(services, account), services(services) {
    connect(&copies, &copyPhase::copyBegun, this, &installerSession::copyBegun);
}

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
    return copies.copyInHand();
}

bool installerSession::stopPass() {
    return copies.stop();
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
    copies.begin(*listCntl, destFullPath, copyThread, [this](bool stopped) {
        installFailures = passReport::failureLines(account);
        if (stopped) {
            running = false;
            emit passStopped();
            return;
        }
        endExecAlertSheet();
        finFlg = true;
        running = false;
        emit passEnded();
    });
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
