// The command line, the installer's second face: the same session, list and
// passes as the window, under a QCoreApplication, with no display and no
// window; one line per add-on with what was done.
#pragma once
#include "command_options.h"
#include "desktop_services.h"
#include "installer_session.h"
#include "list_controller.h"
#include <QCoreApplication>
#include <QTextStream>

// The exit statuses.
enum commandStatus : int {
    commandDone = 0,     // everything asked was done (kept add-ons count as done)
    commandFailures = 1, // some add-ons could not be installed or trashed, or
                         // standard output could not be written
    commandRefused = 2,  // a usage error, or no usable settings file: nothing done
};

// Runs one request: prints to out what is done, add-on by add-on, and to err
// why nothing could be done, every line escaped (printableLine). services
// must outlive the runner.
class commandLine {
    Q_DECLARE_TR_FUNCTIONS(commandLine)

public:
    commandLine(desktopServices& services, QTextStream& out, QTextStream& err);

    // The exit status of request (list, install or uninstall). Needs a
    // QCoreApplication; runs its event loop while the install pass waits
    // for the answers.
    int run(const commandRequest& request);

private:
    int list();
    int install(const commandRequest& request);
    int uninstall(const commandRequest& request);
    // Whether the installer item folder is there; false, with the places
    // searched on err, when it is not.
    bool findItemFolder();
    // Finds the installer item folder and reads the settings file; false,
    // with the reason on err, when either is missing or unusable.
    bool loadPref();
    // Ticks only the add-ons of names (all for none); false, with the first
    // unknown name on err, when one is not in the list.
    bool tickNamed(const QStringList& names, const QString& folder);
    // Runs the install or the uninstall pass to its end, waiting in the
    // event loop for its answers or for the destination folder, then prints
    // its account; the exit status of the account.
    int runPass(bool install);
    void printPlan(const passPlan& plan, const commandRequest& request);
    void printAccount();
    // Prints the line of the files the last fill could not list, if any.
    void printUnlisted();

    desktopServices& services;
    QTextStream& out;
    QTextStream& err;
    listController addons;
    installerSession session;
};

// The program's command line from main: argc and argv as given. Makes the
// QCoreApplication and the translator, reads the options and runs them; with
// no argument, says that the window needs a display (displayProblem). The
// exit status; commandFailures at least when standard output could not be
// written, which it says on standard error.
int runCommandLine(int argc, char** argv);
