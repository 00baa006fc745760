// The command line over the installer's session and passes.
#include "command_line.h"
#include "answering_sheet_host.h"
#include "enable_flag.h"
#include "installer_item.h"
#include "installer_translation.h"
#include "pass_report.h"
#include <QEventLoop>
#include <QFileInfo>
#include <QStringList>
#include <QTranslator>
#include <algorithm>

commandLine::commandLine(desktopServices& services, QTextStream& out, QTextStream& err)
    : services(services), out(out), err(err), addons(services), session(services) {
    session.listCntl = &addons;
    // A pass that waits for another on the same destination folder says so
    // at once; Ctrl+C quits it while it waits, before it has changed anything.
    QObject::connect(&session, &installerSession::passWaiting, &session,
                     [this](const QString& text) { this->err << text << Qt::endl; });
}

int commandLine::run(const commandRequest& request) {
    if (!request.itemFolder.isEmpty()) {
        const QFileInfo folder(request.itemFolder);
        if (!folder.isDir()) {
            err << tr("The installer item folder \"%1\" is not a folder.").arg(request.itemFolder)
                << Qt::endl;
            return commandRefused;
        }
        setInstallerItemFolder(folder.absoluteFilePath());
    }
    switch (request.kind) {
    case commandKind::list:
        return list();
    case commandKind::install:
        return install(request);
    case commandKind::uninstall:
        return uninstall(request);
    case commandKind::help:
    case commandKind::version:
        break;
    }
    return commandRefused;
}

bool commandLine::loadPref() {
    session.loadInstallerPref();
    if (session.canRunPass()) {
        return true;
    }
    err << session.prefProblemText << Qt::endl;
    const QStringList places = installerPrefCandidates(services);
    const bool found = std::any_of(places.begin(), places.end(),
                                   [](const QString& place) { return QFileInfo::exists(place); });
    if (!found) {
        err << tr("It was looked for at: %1").arg(places.join(QStringLiteral(", "))) << Qt::endl;
    }
    return false;
}

int commandLine::list() {
    addons.getInstallerItem();
    out << tr("Installer item folder: %1").arg(session.installerItemFolder()) << Qt::endl;
    for (qint64 index = 0; index < addons.getAddonCount(); ++index) {
        out << "  " << addons.getAddonName(index) << Qt::endl;
    }
    printUnlisted();
    if (!loadPref()) {
        return commandRefused;
    }
    addons.getUninstallerItem(session.destFullPath);
    out << tr("Destination folder: %1").arg(session.destFullPath) << Qt::endl;
    for (qint64 index = 0; index < addons.getAddonCount(); ++index) {
        out << "  " << addons.getAddonName(index) << Qt::endl;
    }
    printUnlisted();
    return commandDone;
}

void commandLine::printUnlisted() {
    const qint64 unlisted = addons.getUnlistedCount();
    if (unlisted > 0) {
        out << passReport::unlistedLine(unlisted) << Qt::endl;
    }
}

int commandLine::runPass(bool install) {
    QEventLoop waiting;
    QObject::connect(&session, &installerSession::passEnded, &waiting, &QEventLoop::quit);
    if (install) {
        session.itemInstall();
    } else {
        session.itemUninstall();
    }
    // A pass that asks, or waits for another, goes on from the event loop.
    if (session.passRunning()) {
        waiting.exec();
    }
    session.sheetHost = nullptr;
    printAccount();
    return session.account.count(addonOutcome::failed) ? commandFailures : commandDone;
}

bool commandLine::tickNamed(const QStringList& names, const QString& folder) {
    if (names.isEmpty()) {
        return true;
    }
    QStringList flags(addons.getAddonCount(), untickedFlag);
    for (const QString& name : names) {
        qint64 index = 0;
        while (index < addons.getAddonCount() && addons.getAddonName(index) != name) {
            ++index;
        }
        if (index == addons.getAddonCount()) {
            err << tr("There is no add-on \"%1\" in %2.").arg(name, folder) << Qt::endl;
            return false;
        }
        flags[index] = tickedFlag;
    }
    for (qint64 index = 0; index < addons.getAddonCount(); ++index) {
        addons.setAddonEnbl(index, flags[index]);
    }
    return true;
}

int commandLine::install(const commandRequest& request) {
    if (!loadPref()) {
        return commandRefused;
    }
    addons.getInstallerItem();
    if (!tickNamed(request.names, session.installerItemFolder())) {
        return commandRefused;
    }
    session.instKind = request.instKind;
    // Files the list cannot hold are not installed with "all".
    const bool leftOut = request.names.isEmpty() && addons.getUnlistedCount() > 0;
    if (request.dryRun) {
        printPlan(session.planInstall(), request);
        printUnlisted();
        return commandDone;
    }

    answeringSheetHost answers(request.replaceAnswer ? alertOtherReturn : alertDefaultReturn);
    session.sheetHost = &answers;
    const int status = runPass(true);
    printUnlisted();
    return leftOut ? commandFailures : status;
}

int commandLine::uninstall(const commandRequest& request) {
    if (!loadPref()) {
        return commandRefused;
    }
    addons.getUninstallerItem(session.destFullPath);
    if (!tickNamed(request.names, session.destFullPath)) {
        return commandRefused;
    }
    const bool leftOut = request.names.isEmpty() && addons.getUnlistedCount() > 0;
    if (request.dryRun) {
        printPlan(session.planUninstall(), request);
        printUnlisted();
        return commandDone;
    }
    answeringSheetHost answers(alertDefaultReturn);
    session.sheetHost = &answers;
    const int status = runPass(false);
    printUnlisted();
    return leftOut ? commandFailures : status;
}

void commandLine::printPlan(const passPlan& plan, const commandRequest& request) {
    for (const planEntry& entry : plan.entries) {
        switch (entry.action) {
        case planAction::installNew:
            out << tr("Would install \"%1\" (new).").arg(entry.name);
            break;
        case planAction::replace:
            out << tr("Would replace \"%1\".").arg(entry.name);
            break;
        case planAction::replaceFolder:
            out << tr("Would replace the folder \"%1\", moving it to the Trash.").arg(entry.name);
            break;
        case planAction::refuse:
            out << (request.kind == commandKind::uninstall
                        ? tr("Would not move \"%1\" to the Trash: %2")
                        : tr("Would not install \"%1\": %2"))
                       .arg(entry.name, entry.reason);
            break;
        case planAction::keep:
            out << tr("Would keep the installed \"%1\".").arg(entry.name);
            break;
        case planAction::ask:
            out << (request.replaceAnswer
                        ? tr("Would ask before replacing \"%1\", and replace it (--yes).")
                        : tr("Would ask before replacing \"%1\", and keep the installed one "
                             "(--no)."))
                       .arg(entry.name);
            break;
        case planAction::trash:
            out << tr("Would move \"%1\" to the Trash.").arg(entry.name);
            break;
        }
        out << Qt::endl;
    }
    out << passReport::planCounts(plan, request.kind == commandKind::uninstall ? passKind::uninstall
                                                                               : passKind::install)
        << Qt::endl;
}

void commandLine::printAccount() {
    const passAccount& account = session.account;
    for (const accountEntry& entry : account.entries) {
        switch (entry.outcome) {
        case addonOutcome::installed:
            out << tr("Installed \"%1\".").arg(entry.name);
            break;
        case addonOutcome::replaced:
            out << tr("Replaced \"%1\".").arg(entry.name);
            break;
        case addonOutcome::replacedFolder:
            out << tr("Replaced the folder \"%1\"; it was moved to the Trash.").arg(entry.name);
            break;
        case addonOutcome::kept:
            out << tr("Kept the installed \"%1\".").arg(entry.name);
            break;
        case addonOutcome::trashed:
            out << tr("Moved \"%1\" to the Trash.").arg(entry.name);
            break;
        case addonOutcome::failed:
            out << passReport::failureLine(account.kind, entry.name, entry.reason);
            break;
        }
        out << Qt::endl;
    }
    out << passReport::accountCounts(account) << Qt::endl;
}

int runCommandLine(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VESKAInstaller"));
    QCoreApplication::setApplicationVersion(QStringLiteral(INSTALLER_VERSION));
    // Before the options are made: the parser takes its own texts then.
    const installedTranslations translations;
    QTextStream out(stdout);
    QTextStream err(stderr);

    if (argc < 2) {
        err << commandLine::tr("VESKAInstaller needs a display for its window, or one of the "
                               "options --list, --install, --uninstall, --help and --version.")
            << Qt::endl;
        return commandRefused;
    }
    commandOptions options;
    const std::variant<commandRequest, QString> parsed = options.parse(app.arguments());
    if (const QString* problem = std::get_if<QString>(&parsed)) {
        err << *problem << Qt::endl
            << commandLine::tr("Try \"VESKAInstaller --help\".") << Qt::endl;
        return commandRefused;
    }
    const commandRequest& request = std::get<commandRequest>(parsed);
    if (request.kind == commandKind::help) {
        out << options.helpText();
        return commandDone;
    }
    if (request.kind == commandKind::version) {
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
            << Qt::endl;
        return commandDone;
    }
    desktopServices services;
    commandLine command(services, out, err);
    return command.run(request);
}
