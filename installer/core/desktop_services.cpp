// The desktop services over Qt Core, the standard library's file system and,
// for the Trash on Linux, GIO.
#include "desktop_services.h"
#include "copy_batch.h"
#include "home_folder.h"
#include "trash_gio.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {

// Callers pass their optional reason pointer straight through, so the null check lives here alone.
void setReason(QString* reason, const QString& text) {
    if (reason) {
        *reason = text;
    }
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
    return homeFolder();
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

namespace {

// The outcome of a staged copy that did not take its place.
replaceOutcome copyFailure(const stagedCopy& copy, QString* reason) {
    setReason(reason, copy.errorText());
    return copy.sourceChanged() ? replaceOutcome::sourceChanged : replaceOutcome::failed;
}

} // namespace

replaceOutcome desktopServices::replaceWithCopy(const QString& source, const QString& target,
                                                QString* reason, copyProgress* progress) {
    if (isRealFolder(target)) {
        setReason(reason, QCoreApplication::translate("desktopServices", "a folder is in the way"));
        return replaceOutcome::failed;
    }
    if (progress && progress->batch) {
        return stageCopy(source, target, false, reason, progress);
    }
    stagedCopy copy(target, copyKind);
    if (!copy.copyFrom(source, progress) || !copy.replaceTarget()) {
        return copyFailure(copy, reason);
    }
    return replaceOutcome::replaced;
}

replaceOutcome desktopServices::replaceFolderWithCopy(const QString& source, const QString& target,
                                                      QString* reason, copyProgress* progress) {
    if (progress && progress->batch) {
        return stageCopy(source, target, true, reason, progress);
    }
    stagedCopy copy(target, copyKind);
    if (!copy.copyFrom(source, progress)) {
        return copyFailure(copy, reason);
    }
    // The folder leaves its place for the Trash only once the add-on is
    // whole beside it, and from its own path, so that the Trash puts it back
    // there; the copy then takes the empty place.
    if (!moveToTrash(target, reason)) {
        return replaceOutcome::notTrashed;
    }
    if (!copy.takeEmptyPlace()) {
        return copyFailure(copy, reason);
    }
    return replaceOutcome::replaced;
}

replaceOutcome desktopServices::stageCopy(const QString& source, const QString& target,
                                          bool folderInWay, QString* reason,
                                          copyProgress* progress) {
    auto copy = std::make_unique<stagedCopy>(target, copyKind);
    if (!copy->copyFrom(source, progress, copyFlush::withBatch)) {
        return copyFailure(*copy, reason);
    }
    progress->batch->add(std::move(copy), target, folderInWay, progress);
    return replaceOutcome::staged;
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
