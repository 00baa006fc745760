// A run's state and the order of its passes: the settings read at launch,
// the install pass (check phase, copy phase, end notice) and the uninstall
// pass, each part in a file of its own.
#include "installer_session.h"
#include "home_folder.h"
#include "installer_item.h"
#include "installer_pref.h"
#include "pass_report.h"
#include "pass_sheets.h"
#include "uninstall_pass.h"
#include <QDir>
#include <QPointer>
#include <QTimer>

namespace {

// How often a waiting pass tries the destination folder's lock again.
constexpr int lockRetryMilliseconds = 100;

} // namespace

installerSession::installerSession(desktopServices& services, QObject* parent)
    : QObject(parent), check(services, account,
                             [this](const alertSheetTexts& texts, std::function<void(int)> didEnd) {
                                 showSheet(texts, std::move(didEnd));
                             }),
      copies(services, account), trashes(services, account), services(services) {
    connect(&copies, &copyPhase::copyBegun, this, &installerSession::copyBegun);
    connect(&trashes, &uninstallPhase::trashBegun, this, &installerSession::trashBegun);
    lockRetry.setInterval(lockRetryMilliseconds);
    connect(&lockRetry, &QTimer::timeout, this, &installerSession::retryPassLock);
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

QString installerSession::installerItemFolder() const {
    return locateInstallerItem(services);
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
    const QString home = services.homePath();
    if (const QString* subfolder = std::get_if<QString>(&parsed)) {
        // "~/Library/..." below an empty or relative home would be a path
        // from the root or from the working folder.
        QString why;
        switch (homeFolderProblem(home)) {
        case homeProblem::none:
            destPath = *subfolder;
            destFullPath = destinationFolderPath(home, destPath);
            emit destPathLoaded(destFullPath);
            return;
        case homeProblem::notSet:
            why = tr("the home folder is unknown (HOME is empty or unset).");
            break;
        case homeProblem::relative:
            why = tr("the home folder \"%1\" is not an absolute path.").arg(home);
            break;
        case homeProblem::notFolder:
            why = tr("the home folder \"%1\" is not a folder.").arg(home);
            break;
        }
        prefProblemText = tr("There is no destination folder: %1").arg(why);
        emit destPathLoaded(prefProblemText);
        return;
    }
    QString why;
    switch (std::get<prefProblem>(parsed)) {
    case prefProblem::unreadable:
        // One place when the command line names the folder (--item-folder).
        if (const QStringList places = installerPrefCandidates(services); places.size() == 1) {
            why = tr("it cannot be read at %1.").arg(places.constFirst());
        } else {
            why = tr("it cannot be read at any of its three places.");
        }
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

bool installerSession::trashInHand(qint64& position, QString& name) const {
    return trashes.addonInHand(position, name);
}

bool installerSession::stopPass() {
    if (!lockRetry.isActive()) {
        return copies.stop() || trashes.stop();
    }
    // Nothing is done yet: the pass ends where it waits.
    lockRetry.stop();
    afterLock = nullptr;
    running = false;
    QTimer::singleShot(0, this, [this] { emit passStopped(); });
    return true;
}

void installerSession::withPassLock(bool makeFolder, std::function<void()> next) {
    if (lock.held()) {
        next();
        return;
    }
    if (makeFolder && !services.fileExists(destFullPath)) {
        // A folder that cannot be made shows in the reason of each add-on.
        services.createDirectory(destFullPath);
    }
    if (lock.tryTake(destFullPath) != passLock::result::busy) {
        next();
        return;
    }
    afterLock = std::move(next);
    lockRetry.start();
    emit passWaiting(tr("Waiting for another pass on the destination folder to end…"));
}

void installerSession::retryPassLock() {
    if (lock.tryTake(destFullPath) == passLock::result::busy) {
        return;
    }
    lockRetry.stop();
    const std::function<void()> next = std::move(afterLock);
    afterLock = nullptr;
    if (next) {
        next();
    }
}

// The lock goes before passEnded and passStopped, so that a pass begun from
// their handlers takes it afresh.
void installerSession::endPass() {
    lock.release();
    running = false;
}

void installerSession::itemInstall() {
    if (!canRunPass() || !listCntl) {
        return;
    }
    running = true;
    account = passAccount(passKind::install);
    withPassLock(true, [this] {
        check.begin(*listCntl, destFullPath, instKind, [this] { itemInstallPost(); });
    });
}

void installerSession::itemInstallPost() {
    if (!canRunPass() || !listCntl) {
        return;
    }
    running = true;
    installFailures.clear();
    withPassLock(true, [this] {
        copies.begin(*listCntl, destFullPath, copyThread, [this](bool stopped) {
            installFailures = passReport::failureLines(account);
            if (stopped) {
                endPass();
                emit passStopped();
                return;
            }
            endExecAlertSheet();
            finFlg = true;
            endPass();
            emit passEnded();
        });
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
    withPassLock(false, [this] {
        trashes.begin(*listCntl, destFullPath, copyThread, [this](bool stopped) {
            trashFailures = passReport::failureLines(account);
            if (stopped) {
                endPass();
                emit passStopped();
                return;
            }
            finFlg = true;
            // One notice, whatever came of it: with the files that stayed, if any.
            showSheet(passSheets::uninstallNotice(account, trashFailures), nullptr);
            endPass();
            emit passEnded();
        });
    });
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
        if (std::optional<planEntry> entry =
                installCheck(services, *listCntl, index, itemFolder, destFullPath, instKind)) {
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
        if (std::optional<planEntry> entry =
                uninstallCheck(services, *listCntl, index, destFullPath)) {
            plan.entries.push_back(std::move(*entry));
        }
    }
    return plan;
}

std::optional<planEntry> installerSession::planInstallEntry(qint64 index) {
    if (!canRunPass() || !listCntl) {
        return std::nullopt;
    }
    return installCheck(services, *listCntl, index, installerItemFolder(), destFullPath, instKind);
}

std::optional<planEntry> installerSession::planUninstallEntry(qint64 index) {
    if (!canRunPass() || !listCntl) {
        return std::nullopt;
    }
    return uninstallCheck(services, *listCntl, index, destFullPath);
}
