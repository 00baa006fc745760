// The three-step searches for the installer item folder and for "_pref".
#include "installer_item.h"
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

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

QString locateInstallerItem(const desktopServices& services) {
    for (const QString& candidate : bundleCandidates(services, QString())) {
        if (services.fileExists(candidate))
            return candidate;
    }
    return desktopServices::standardizePath(QString::fromUtf8(builtInInstallerItemPath));
}

QStringList installerPrefCandidates(const desktopServices& services) {
    const QString name = QString::fromUtf8(installerPrefName);
    QStringList candidates = bundleCandidates(services, name);
    candidates << desktopServices::standardizePath(QString::fromUtf8(builtInInstallerItemPath) +
                                                   QLatin1Char('/') + name);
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
