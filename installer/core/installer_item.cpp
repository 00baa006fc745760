// The three-step searches for the installer item folder and for "_pref".
#include "installer_item.h"
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// The folder named by setInstallerItemFolder; empty while the searches run.
QString chosenItemFolder;

// The two places relative to the bundle, in search order, for one entry of
// the installer item folder ("" for the folder itself).
QStringList bundleCandidates(const desktopServices& services, const QString& entry) {
    const QString bundle = services.bundlePath() + QLatin1Char('/');
    const QString suffix = entry.isEmpty() ? QString() : QLatin1Char('/') + entry;
    return {
        desktopServices::standardizePath(bundle + "Contents/Resources/Installer Item" + suffix),
        desktopServices::standardizePath(bundle + "../Installer Item" + suffix),
    };
}

} // namespace

QString fallbackInstallerItemPath(const desktopServices& services) {
#ifdef Q_OS_MACOS
    Q_UNUSED(services);
    return desktopServices::standardizePath(QString::fromUtf8(builtInInstallerItemPath));
#else
    // INSTALLER_SHARE_FROM_BINDIR: the data folder seen from the program's
    // folder, "../share" for the usual layout; the build gives it.
    return desktopServices::standardizePath(services.bundlePath() + "/../" +
                                            INSTALLER_SHARE_FROM_BINDIR +
                                            "/VESKAInstaller/Installer Item");
#endif
}

void setInstallerItemFolder(const QString& folder) {
    chosenItemFolder = folder.isEmpty() ? QString() : desktopServices::standardizePath(folder);
}

QString locateInstallerItem(const desktopServices& services) {
    if (!chosenItemFolder.isEmpty())
        return chosenItemFolder;
    for (const QString& candidate : bundleCandidates(services, QString())) {
        if (services.fileExists(candidate))
            return candidate;
    }
    return fallbackInstallerItemPath(services);
}

QStringList installerPrefCandidates(const desktopServices& services) {
    const QString name = QString::fromUtf8(installerPrefName);
    if (!chosenItemFolder.isEmpty())
        return {chosenItemFolder + QLatin1Char('/') + name};
    QStringList candidates = bundleCandidates(services, name);
    candidates << fallbackInstallerItemPath(services) + QLatin1Char('/') + name;
    return candidates;
}

std::optional<QByteArray> readInstallerPrefData(const desktopServices& services) {
    for (const QString& candidate : installerPrefCandidates(services)) {
        // A folder opens for reading on Linux but is not a settings file.
        if (QFileInfo(candidate).isDir())
            continue;
        QFile file(candidate);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray data = file.readAll();
        if (file.error() != QFileDevice::NoError)
            continue;
        return data;
    }
    return std::nullopt;
}
