// The three-step searches for the installer item folder and for "_pref".
#include "installer_item.h"
#include "file_descriptor.h"
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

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
    if (!chosenItemFolder.isEmpty()) {
        return chosenItemFolder;
    }
    for (const QString& candidate : bundleCandidates(services, QString())) {
        if (services.fileExists(candidate)) {
            return candidate;
        }
    }
    return fallbackInstallerItemPath(services);
}

QStringList installerItemCandidates(const desktopServices& services) {
    if (!chosenItemFolder.isEmpty()) {
        return {chosenItemFolder};
    }
    QStringList candidates = bundleCandidates(services, QString());
    candidates << fallbackInstallerItemPath(services);
    return candidates;
}

QStringList installerPrefCandidates(const desktopServices& services) {
    const QString name = QString::fromUtf8(installerPrefName);
    if (!chosenItemFolder.isEmpty()) {
        return {chosenItemFolder + QLatin1Char('/') + name};
    }
    QStringList candidates = bundleCandidates(services, name);
    candidates << fallbackInstallerItemPath(services) + QLatin1Char('/') + name;
    return candidates;
}

namespace {

// Up to limit + 1 bytes of fd, so that a longer file shows as longer;
// nothing on a read error.
std::optional<QByteArray> readAtMost(int fd, qsizetype limit) {
    QByteArray data(limit + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < data.size()) {
        const ssize_t got =
            read(fd, data.data() + filled, static_cast<size_t>(data.size() - filled));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        filled += got;
    }
    data.truncate(filled);
    return data;
}

} // namespace

std::variant<QByteArray, prefProblem> readInstallerPrefData(const desktopServices& services) {
    for (const QString& candidate : installerPrefCandidates(services)) {
        // Non-blocking, so that a named pipe without a writer cannot hold
        // the launch; the type is read from what was opened, not the path.
        const fileDescriptor file(
            open(QFile::encodeName(candidate).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        struct stat status {};
        if (!file.isOpen() || fstat(file.get(), &status) != 0) {
            continue;
        }
        // A folder opens for reading on Linux but is not a settings file.
        if (S_ISDIR(status.st_mode)) {
            continue;
        }
        // A pipe or a device (a link to /dev/zero, say) could give bytes
        // without end.
        if (!S_ISREG(status.st_mode)) {
            return prefProblem::notRegularFile;
        }
        const std::optional<QByteArray> data = readAtMost(file.get(), installerPrefMaxSize);
        if (!data) {
            continue;
        }
        if (data->size() > installerPrefMaxSize) {
            return prefProblem::tooLarge;
        }
        return *data;
    }
    return prefProblem::unreadable;
}
