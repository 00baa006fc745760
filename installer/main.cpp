// VESKAInstaller: with arguments, or where no window can open, the command
// line; otherwise the wizard window: loads it, fills the add-on list from
// the installer item folder and runs the launch step, in that order.
#include "app_delegate.h"
#include "command_line.h"
#include "display_check.h"
#include "installer_translation.h"
#include "standard_streams.h"
#include "window_start.h"
#include <QApplication>
#include <csignal>

int main(int argc, char* argv[]) {
    reserveStandardDescriptors();
    // A file-size limit then fails a copy with "File too large", which the
    // end notice names, rather than ending the program in the middle of a pass.
    std::signal(SIGXFSZ, SIG_IGN);
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (argc > 1 || !displayAvailable(environment)) {
        return runCommandLine(argc, argv);
    }

    const std::unique_ptr<QApplication> app =
        startWindowApplication(argc, argv, displayProblem(environment));
    // The delegate decides when the application ends; see terminateRequested.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(windowIcon());
    // Where the window system finds the application's menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("VESKAInstaller"));
    const installedTranslations translations;

    desktopServices services;
    VESKAInstallerAppDelegate delegate(services);
    QObject::connect(&delegate, &VESKAInstallerAppDelegate::terminateRequested, app.get(),
                     [] { QCoreApplication::exit(0); });
    delegate.listCntl->getInstallerItem();
    delegate.window->show();
    delegate.applicationDidFinishLaunching();
    return QApplication::exec();
}
