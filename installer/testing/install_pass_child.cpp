// A pass in a process of its own, for the fault tests that kill it at
// random moments, stop it with a file-size limit or run several at once. It
// runs the pass of the installer item folder beside bundle over every listed
// add-on under replaceAll, into the destination folder below HOME; prints
// "begin" as the pass begins (so that a test can time a kill from there),
// "waiting" if it waits for another pass on the same destination folder,
// one line per add-on that failed, and exits with 0 once the pass has ended
// (2 when no pass can run). With "named", the copies are named auxiliary
// files from the start.
// Usage: installer_pass_child <bundle path> install|uninstall [named]
#include "installer_session.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const bool usage =
        (argc == 3 || (argc == 4 && std::strcmp(argv[3], "named") == 0)) &&
        (std::strcmp(argv[2], "install") == 0 || std::strcmp(argv[2], "uninstall") == 0);
    if (!usage) {
        std::fprintf(stderr, "usage: installer_pass_child <bundle path> install|uninstall "
                             "[named]\n");
        return 2;
    }
    const bool install = std::strcmp(argv[2], "install") == 0;
    desktopServices services;
    if (argc == 4) {
        services.setAuxiliaryKind(auxiliaryKind::namedOnly);
    }
    services.setBundlePath(QString::fromLocal8Bit(argv[1]));
    listController list(services);
    installerSession session(services);
    session.listCntl = &list;
    session.instKind = replaceAll;
    session.loadInstallerPref();
    if (!session.canRunPass()) {
        std::fprintf(stderr, "%s\n", qPrintable(session.prefProblemText));
        return 2;
    }
    QObject::connect(&session, &installerSession::passWaiting, [] {
        std::printf("waiting\n");
        std::fflush(stdout);
    });
    QEventLoop waiting;
    QObject::connect(&session, &installerSession::passEnded, &waiting, &QEventLoop::quit);
    std::printf("begin\n");
    std::fflush(stdout);
    if (install) {
        list.getInstallerItem();
        session.itemInstall();
    } else {
        list.getUninstallerItem(session.destFullPath);
        session.itemUninstall();
    }
    if (session.passRunning()) {
        waiting.exec();
    }
    for (const QString& line : install ? session.installFailures : session.trashFailures) {
        std::printf("%s\n", qPrintable(line));
    }
    return session.finFlg ? 0 : 1;
}
