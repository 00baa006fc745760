// The desktop services over Qt Core, the standard library's file system and,
// for the Trash on Linux, GIO.
#include "desktop_services.h"
#include "trash_gio.h"
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Encodes the name to the bytes Qt itself uses for file names, so that std::filesystem and the Qt
// calls here reach the same item.
fs::path nativePath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

// Callers pass their optional reason pointer straight through, so the null check lives here alone.
void setReason(QString* reason, const QString& text) {
    if (reason) {
        *reason = text;
    }
}

QString errorText(const std::error_code& error) {
    return QString::fromLocal8Bit(error.message());
}

// The bundle of the running application: the .app folder around the
// executable on macOS, the executable itself elsewhere.
QString applicationBundlePath() {
    // A services object can be made before the application object exists; the bundle path then
    // stays empty until setBundlePath gives one.
    if (!QCoreApplication::instance()) {
        return {};
    }
    const QString executable = QCoreApplication::applicationFilePath();
#ifdef Q_OS_MACOS
    // ".../Name.app/Contents/MacOS/Name": two folders above the executable's.
    QDir dir = QFileInfo(executable).absoluteDir();
    // From "/Apps/Name.app/Contents/MacOS" the first cdUp gives "/Apps/Name.app/Contents" and the
    // second "/Apps/Name.app". An executable run outside a bundle fails the ".app" test and stands
    // for itself.
    if (dir.cdUp() && dir.cdUp() && dir.absolutePath().endsWith(QLatin1String(".app"))) {
        return dir.absolutePath();
    }
#endif
    return executable;
}

} // namespace

desktopServices::desktopServices() : bundle(applicationBundlePath()) {}

QString desktopServices::homePath() const {
    return QDir::homePath();
}

QString desktopServices::standardizePath(const QString& path) {
    // Works on the text alone: "/a/./b/../c" becomes "/a/c" even when b does not exist or is a
    // link.
    return QDir::cleanPath(path);
}

bool desktopServices::fileExists(const QString& path) const {
    // A dangling link counts as absent here, although isSymbolicLink still answers true for it.
    return QFileInfo::exists(path);
}

bool desktopServices::isFolder(const QString& path) const {
    return QFileInfo(path).isDir();
}

bool desktopServices::isSymbolicLink(const QString& path) const {
    return QFileInfo(path).isSymLink();
}

bool desktopServices::isRealFolder(const QString& path) const {
    const QFileInfo info(path);
    // isDir follows links, so the second test is what rules out a link to a folder.
    return info.isDir() && !info.isSymLink();
}

std::optional<QDateTime> desktopServices::creationDate(const QString& path) const {
    const QFileInfo info(path);
    if (!info.exists()) {
        return std::nullopt;
    }
#ifdef Q_OS_MACOS
    const QDateTime date = info.birthTime();
#else
    const QDateTime date = info.lastModified();
#endif
    // A file system that records no such time yields an invalid date, which must not enter a
    // comparison of dates.
    if (!date.isValid()) {
        return std::nullopt;
    }
    return date;
}

bool desktopServices::createDirectory(const QString& path) const {
    return QDir().mkpath(path) && isFolder(path);
}

bool desktopServices::removeItem(const QString& path, QString* reason) {
    std::error_code error;
    // The overload with an error code reports failure without throwing. A path that is already
    // gone is no error and gives true; a symbolic link is removed itself, not what it leads to.
    fs::remove_all(nativePath(path), error);
    if (error) {
        setReason(reason, errorText(error));
        return false;
    }
    return true;
}

bool desktopServices::replaceWithCopy(const QString& source, const QString& target, QString* reason,
                                      copyProgress* progress) {
    // A link to a folder passes this test, since only the link would be replaced.
    if (isRealFolder(target)) {
        setReason(reason, QCoreApplication::translate("desktopServices", "a folder is in the way"));
        return false;
    }
    stagedCopy copy(target, copyKind);
    // The order matters: target is touched only once copyFrom has succeeded, and a cancelled or
    // failed copy skips replaceTarget.
    if (copy.copyFrom(source, progress) && copy.replaceTarget()) {
        return true;
    }
    setReason(reason, copy.errorText());
    return false;
}

bool desktopServices::replaceFolderWithCopy(const QString& source, const QString& target,
                                            QString* asidePath, QString* reason,
                                            copyProgress* progress) {
    stagedCopy copy(target, copyKind);
    if (copy.copyFrom(source, progress) && copy.swapWithFolder()) {
        // Written on success only; a caller that passes null is not told where the old folder now
        // lies.
        if (asidePath) {
            *asidePath = copy.asidePath();
        }
        return true;
    }
    setReason(reason, copy.errorText());
    return false;
}

bool desktopServices::moveToTrash(const QString& path, QString* reason) {
#ifdef Q_OS_MACOS
    QString pathInTrash;
    if (QFile::moveToTrash(path, &pathInTrash)) {
        return true;
    }
    setReason(reason, QCoreApplication::translate("desktopServices", "the Trash refused it"));
    return false;
#else
    std::string failure;
    if (gioMoveToTrash(QFile::encodeName(path).toStdString(), failure)) {
        return true;
    }
    // This message is decoded as UTF-8, unlike the system error texts, which errorText reads in
    // the local encoding.
    setReason(reason, QString::fromUtf8(failure));
    return false;
#endif
}

void desktopServices::waitOneSecond() {
    QEventLoop loop;
    // The timer belongs to the calling thread and fires only once loop runs, so setting it before
    // exec cannot lose the quit.
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    // Timers and painting go on; a click cannot start a second pass inside
    // the copy phase of this one. On the copy phase's own thread this is a
    // plain wait, and the window's thread goes on as it likes.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
