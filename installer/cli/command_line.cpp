// The command line over the installer's session and passes.
#include "command_line.h"
#include "answering_sheet_host.h"
#include "display_check.h"
#include "enable_flag.h"
#include "installer_item.h"
#include "installer_translation.h"
#include "pass_report.h"
#include "printable_line.h"
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTranslator>
#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace {

// Writes line to stream as one line, its names escaped (printableLine).
void printLine(QTextStream& stream, const QString& line) {
    // Qt::endl flushes after the line feed, so each line is handed on at once, and a message on
    // err keeps its place among the lines on out.
    stream << printableLine(line) << Qt::endl;
}

} // namespace

commandLine::commandLine(desktopServices& services, QTextStream& out, QTextStream& err)
    : services(services), out(out), err(err), addons(services), session(services) {
    // The session holds the address of the member, so the list that is filled and ticked here is
    // the session's own list. The handler below captures this as well, so the object must stay at
    // its address while the session lives.
    session.listCntl = &addons;
    // A pass that waits for another on the same destination folder says so
    // at once; Ctrl+C quits it while it waits, before it has changed anything.
    QObject::connect(&session, &installerSession::passWaiting, &session,
                     [this](const QString& text) { printLine(this->err, text); });
}

int commandLine::run(const commandRequest& request) {
    // The folder is set before the switch, so it is in place when findItemFolder asks the session
    // for it. An empty itemFolder leaves the session's own lookup as it is.
    if (!request.itemFolder.isEmpty()) {
        const QFileInfo folder(request.itemFolder);
        if (!folder.isDir()) {
            printLine(
                err,
                tr("The installer item folder \"%1\" is not a folder.").arg(request.itemFolder));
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
    // runArguments answers these two before it makes a commandLine; a request that came here with
    // one of them would be refused.
    case commandKind::help:
    case commandKind::version:
        break;
    }
    return commandRefused;
}

// False for a missing path and for a plain file alike. The message is already printed then, so
// callers just return their status.
bool commandLine::findItemFolder() {
    if (QFileInfo(session.installerItemFolder()).isDir()) {
        return true;
    }
    printLine(err, tr("The installer item folder \"Installer Item\" was not found. It was looked "
                      "for at: %1")
                       .arg(installerItemCandidates(services).join(QStringLiteral(", "))));
    return false;
}

// The gate before destFullPath is used: list, install and uninstall go on to the destination
// folder once this has returned true. On false the reason is already on err, and the caller
// returns commandRefused.
bool commandLine::loadPref() {
    if (!findItemFolder()) {
        return false;
    }
    session.loadInstallerPref();
    if (session.canRunPass()) {
        return true;
    }
    printLine(err, session.prefProblemText);
    const QStringList places = installerPrefCandidates(services);
    // The places are listed when none of them exists. If one does, the problem lies in what was
    // found there, and prefProblemText has told it.
    const bool found = std::any_of(places.begin(), places.end(),
                                   [](const QString& place) { return QFileInfo::exists(place); });
    // One place is named by the reason itself.
    if (!found && places.size() > 1) {
        printLine(err, tr("It was looked for at: %1").arg(places.join(QStringLiteral(", "))));
    }
    return false;
}

// One list object serves both halves, so the installer items are printed before getUninstallerItem
// fills it from the destination folder. When the preferences cannot be loaded, the first half has
// still been printed, and the status is commandRefused.
int commandLine::list() {
    if (!findItemFolder()) {
        return commandRefused;
    }
    addons.getInstallerItem();
    printLine(out, tr("Installer item folder: %1").arg(session.installerItemFolder()));
    for (qint64 index = 0; index < addons.getAddonCount(); ++index) {
        printLine(out, QStringLiteral("  ") + addons.getAddonName(index));
    }
    printUnlisted();
    if (!loadPref()) {
        return commandRefused;
    }
    addons.getUninstallerItem(session.destFullPath);
    printLine(out, tr("Destination folder: %1").arg(session.destFullPath));
    for (qint64 index = 0; index < addons.getAddonCount(); ++index) {
        printLine(out, QStringLiteral("  ") + addons.getAddonName(index));
    }
    printUnlisted();
    return commandDone;
}

// The count belongs to the latest filling of the list, so list calls this once after each half.
void commandLine::printUnlisted() {
    const qint64 unlisted = addons.getUnlistedCount();
    if (unlisted > 0) {
        printLine(out, passReport::unlistedLine(unlisted));
    }
}

int commandLine::runPass(bool install) {
    QEventLoop waiting;
    // Connected before the pass starts, since a pass may end inside itemInstall or itemUninstall.
    // The quit then meets a loop that is not running and does nothing, and the passRunning check
    // keeps exec from waiting for a signal that has already gone by.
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
    // The host is a local of install or uninstall and is destroyed soon after this returns, so the
    // session must not keep its address.
    session.sheetHost = nullptr;
    printAccount();
    // One failed add-on is enough: two installed and one failed give commandFailures.
    return session.account.count(addonOutcome::failed) ? commandFailures : commandDone;
}

// Without names the ticks stay as the filling of the list left them. With names, exactly the named
// add-ons end up ticked: for A, B and C in the list and the names C and A, the flags become
// ticked, unticked, ticked. A name given twice sets the same flag twice.
bool commandLine::tickNamed(const QStringList& names, const QString& folder) {
    if (names.isEmpty()) {
        return true;
    }
    QStringList flags(addons.getAddonCount(), untickedFlag);
    for (const QString& name : names) {
        qint64 index = 0;
        // The comparison is exact, case included, and stops at the first entry of that name.
        while (index < addons.getAddonCount() && addons.getAddonName(index) != name) {
            ++index;
        }
        if (index == addons.getAddonCount()) {
            // The flags are still in the local list here, so an unknown name leaves the add-ons'
            // ticks untouched. The two-argument arg fills both places in one go, so a "%2" inside
            // the name is printed as it stands.
            printLine(err, tr("There is no add-on \"%1\" in %2.").arg(name, folder));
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
    // Set before the branch on dryRun, so the plan and the pass work from the same kind.
    session.instKind = request.instKind;
    // Files the list cannot hold are not installed with "all".
    const bool leftOut = request.names.isEmpty() && addons.getUnlistedCount() > 0;
    if (request.dryRun) {
        printPlan(session.planInstall(), request);
        printUnlisted();
        // A dry run ends with commandDone even if the plan holds refusals or files are unlisted.
        return commandDone;
    }

    answeringSheetHost answers(request.replaceAnswer ? alertOtherReturn : alertDefaultReturn);
    session.sheetHost = &answers;
    const int status = runPass(true);
    printUnlisted();
    // Unlisted files outweigh a pass without failures: three add-ons installed and two files
    // unlisted give commandFailures. When the add-ons were named, the status of the pass stands.
    return leftOut ? commandFailures : status;
}

int commandLine::uninstall(const commandRequest& request) {
    if (!loadPref()) {
        return commandRefused;
    }
    // The names are matched against what is in the destination folder, not against the installer
    // items.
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
    // replaceAnswer is not looked at here: every sheet of this pass gets its default button.
    answeringSheetHost answers(alertDefaultReturn);
    session.sheetHost = &answers;
    const int status = runPass(false);
    printUnlisted();
    return leftOut ? commandFailures : status;
}

// Called with the plan in place of a pass. The request supplies what the entries do not carry:
// whether a refusal is worded for installing or uninstalling, and which answer a question would
// get.
void commandLine::printPlan(const passPlan& plan, const commandRequest& request) {
    for (const planEntry& entry : plan.entries) {
        QString line;
        switch (entry.action) {
        case planAction::installNew:
            line = tr("Would install \"%1\" (new).").arg(entry.name);
            break;
        case planAction::replace:
            line = tr("Would replace \"%1\".").arg(entry.name);
            break;
        case planAction::replaceFolder:
            line = tr("Would replace the folder \"%1\", moving it to the Trash.").arg(entry.name);
            break;
        case planAction::refuse:
            line = (request.kind == commandKind::uninstall
                        ? tr("Would not move \"%1\" to the Trash: %2")
                        : tr("Would not install \"%1\": %2"))
                       .arg(entry.name, entry.reason);
            break;
        case planAction::keep:
            line = tr("Would keep the installed \"%1\".").arg(entry.name);
            break;
        case planAction::ask:
            line = (request.replaceAnswer
                        ? tr("Would ask before replacing \"%1\", and replace it (--yes).")
                        : tr("Would ask before replacing \"%1\", and keep the installed one "
                             "(--no)."))
                       .arg(entry.name);
            break;
        case planAction::trash:
            line = tr("Would move \"%1\" to the Trash.").arg(entry.name);
            break;
        }
        printLine(out, line);
    }
    printLine(out, passReport::planCounts(plan, request.kind == commandKind::uninstall
                                                    ? passKind::uninstall
                                                    : passKind::install));
}

void commandLine::printAccount() {
    const passAccount& account = session.account;
    for (const accountEntry& entry : account.entries) {
        QString line;
        switch (entry.outcome) {
        case addonOutcome::installed:
            line = tr("Installed \"%1\".").arg(entry.name);
            break;
        case addonOutcome::replaced:
            line = tr("Replaced \"%1\".").arg(entry.name);
            break;
        case addonOutcome::replacedFolder:
            line = tr("Replaced the folder \"%1\"; it was moved to the Trash.").arg(entry.name);
            break;
        case addonOutcome::kept:
            line = tr("Kept the installed \"%1\".").arg(entry.name);
            break;
        case addonOutcome::trashed:
            line = tr("Moved \"%1\" to the Trash.").arg(entry.name);
            break;
        // Failures go to out among the other entries, in the order of the account, so the account
        // reads as one list.
        case addonOutcome::failed:
            line = passReport::failureLine(account.kind, entry.name, entry.reason);
            break;
        }
        printLine(out, line);
    }
    printLine(out, passReport::accountCounts(account));
}

namespace {

// The status of the application's command (the help, the version or a
// request), with its output on out and its messages on err.
int runArguments(QTextStream& out, QTextStream& err) {
    if (QCoreApplication::arguments().size() < 2) {
        printLine(err, displayProblem(QProcessEnvironment::systemEnvironment()));
        return commandRefused;
    }
    commandOptions options;
    const std::variant<commandRequest, QString> parsed =
        options.parse(QCoreApplication::arguments());
    // get_if gives null when parse returned a request, so the std::get below cannot throw.
    if (const QString* problem = std::get_if<QString>(&parsed)) {
        printLine(err, *problem);
        printLine(err, commandLine::tr("Try \"VESKAInstaller --help\"."));
        return commandRefused;
    }
    const commandRequest& request = std::get<commandRequest>(parsed);
    if (request.kind == commandKind::help) {
        // Written straight to the stream, because printLine would make one escaped line of a text
        // that has many. The flush in runCommandLine sends it out.
        out << options.helpText();
        return commandDone;
    }
    if (request.kind == commandKind::version) {
        printLine(out, QCoreApplication::applicationName() + QLatin1Char(' ') +
                           QCoreApplication::applicationVersion());
        return commandDone;
    }
    // Declared before the command, which refers to it, and so destroyed after it.
    desktopServices services;
    commandLine command(services, out, err);
    return command.run(request);
}

} // namespace

int runCommandLine(int argc, char** argv) {
    // A reader that goes early (a pipe into head) then fails the write, which
    // is reported as any failed write, instead of ending the program in the
    // middle of a pass.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VESKAInstaller"));
    QCoreApplication::setApplicationVersion(QStringLiteral(INSTALLER_VERSION));
    // Before the options are made: the parser takes its own texts then.
    const installedTranslations translations;
    // Over the descriptor itself, so that a failed write shows with its
    // reason and is not left in a buffer of the C library.
    QFile standardOutput;
    // DontCloseHandle leaves the descriptor open when the QFile is destroyed.
    standardOutput.open(STDOUT_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    QTextStream out(&standardOutput);
    QTextStream err(stderr);

    const int status = runArguments(out, err);
    // Flushed first, so that text still in the stream counts too. The stream keeps the status of
    // its first failed write, so a failure in the middle of a pass also shows here.
    out.flush();
    if (out.status() == QTextStream::Ok) {
        return status;
    }
    printLine(err, commandLine::tr("Standard output could not be written: %1")
                       .arg(standardOutput.errorString()));
    // Lost output turns success into commandFailures, while a refusal or a failure keeps its own
    // status.
    return status == commandDone ? commandFailures : status;
}
