// The session over real files that the tests of the passes share.
#include "pass_fixture.h"
#include "test_main.h"
#include <QDir>

// Sets up an installer session over real files and clears up after it. Construction empties the
// Library and trash folders of the test home, writes the settings file, then joins the session to
// its list and sheet host and loads those settings. offer and install afterwards place dated
// add-ons at the source and at the destination.
passFixture::passFixture(desktopServices& services, const QByteArray& subfolder)
    : root(testHome() + "/pass-XXXXXX"), dest(testHome() + "/Library/Application Support/" +
                                              QString::fromUtf8(subfolder).replace(':', '/') + '/'),
      trash(testHome() + "/.local/share/Trash"), list(services), session(services) {
    if (!root.isValid()) {
        failTest(QStringLiteral("cannot make a temporary folder"));
    }
    QDir(testHome() + "/Library").removeRecursively();
    QDir(trash).removeRecursively();
    services.setBundlePath(root.path() + "/VESKAInstaller");
    writeFile(items + "_pref", prefBytes("Host", subfolder));
    session.listCntl = &list;
    session.sheetHost = &sheets;
    session.loadInstallerPref();
    // dest is worked out apart from the session, with ':' turned into '/': "VESKA:Add-ons" gives a
    // folder ending in "VESKA/Add-ons/".
    if (session.destFullPath != dest) {
        failTest(QStringLiteral("the destination folder is ") + session.destFullPath);
    }
}

passFixture::~passFixture() {
    QDir(testHome() + "/Library").removeRecursively();
    QDir(trash).removeRecursively();
}

void passFixture::offer(const QString& name, const QByteArray& bytes, const QDateTime& date) {
    writeFile(items + name, bytes);
    // Dated last, as writing sets the date to now.
    setFileDate(items + name, date);
}

void passFixture::install(const QString& name, const QByteArray& bytes, const QDateTime& date) {
    writeFile(dest + name, bytes);
    setFileDate(dest + name, date);
}
