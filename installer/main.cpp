// VESKAInstaller: with arguments, or where no window can open, the command
// line; otherwise the wizard window: loads it, fills the add-on list from
// the installer item folder and runs the launch step, in that order.
#include "app_delegate.h"
#include "command_line.h"
#include "display_check.h"
#include "installer_translation.h"
#include <QApplication>
#include <csignal>

int main(int argc, char* argv[]) {
    // A file-size limit then fails a copy with "File too large", which the
    // end notice names, rather than ending the program in the middle of a pass.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc > 1 || !displayAvailable(QProcessEnvironment::systemEnvironment())) {
        return runCommandLine(argc, argv);
    }

    QApplication app(argc, argv);
    // The delegate decides when the application ends; see terminateRequested.
    QApplication::setQuitOnLastWindowClosed(false);
    const installedTranslations translations;

    desktopServices services;
    VESKAInstallerAppDelegate delegate(services);
    QObject::connect(&delegate, &VESKAInstallerAppDelegate::terminateRequested, &app,
                     [] { QCoreApplication::exit(0); });
    delegate.listCntl->getInstallerItem();
    delegate.window->show();
    delegate.applicationDidFinishLaunching();
    return QApplication::exec();
}
