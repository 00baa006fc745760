// A pass in a process of its own, for the fault tests that kill it at
// random moments or stop it with a file-size limit. It runs the pass of the
// installer item folder beside bundle over every listed add-on under
// replaceAll, into the destination folder below HOME, with the wait after a
// folder's removal cut to wait-ms, prints "begin" as the pass begins (so that
// a test can time a kill from there), one line per add-on that failed, and
// exits with 0 once the pass has ended (2 when no pass can run). With
// "named", the copies are named auxiliary files from the start.
// Usage: installer_pass_child <bundle path> install|uninstall <wait-ms> [named]
#include "installer_session.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

// The real services with a shorter wait, so that many rounds fit in a test.
class shortWaitServices : public desktopServices {
public:
    explicit shortWaitServices(int waitMs) : waitMs(waitMs) {}
    void waitOneSecond() override {
        QEventLoop loop;
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

private:
    int waitMs;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const bool usage =
        (argc == 4 || (argc == 5 && std::strcmp(argv[4], "named") == 0)) &&
        (std::strcmp(argv[2], "install") == 0 || std::strcmp(argv[2], "uninstall") == 0);
    if (!usage) {
        std::fprintf(stderr, "usage: installer_pass_child <bundle path> install|uninstall "
                             "<wait-ms> [named]\n");
        return 2;
    }
    const bool install = std::strcmp(argv[2], "install") == 0;
    shortWaitServices services(std::atoi(argv[3]));
    if (argc == 5) {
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
    std::printf("begin\n");
    std::fflush(stdout);
    if (install) {
        list.getInstallerItem();
        session.itemInstall();
    } else {
        list.getUninstallerItem(session.destFullPath);
        session.itemUninstall();
    }
    for (const QString& line : install ? session.installFailures : session.trashFailures) {
        std::printf("%s\n", qPrintable(line));
    }
    return session.finFlg ? 0 : 1;
}
