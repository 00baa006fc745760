// One add-on's file work in the copy phase.
#include "addon_copy.h"
#include "desktop_services.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

void setReason(QString* reason, const QString& text) {
    if (reason) {
        *reason = text;
    }
}

QString copyFailed(const QString& why) {
    return QCoreApplication::translate("fileDeleteAndCopy", "the copy failed (%1).").arg(why);
}

} // namespace

bool fileDeleteAndCopy(desktopServices& services, const QString& destFullPath, const QString& path,
                       const QString& name, QString* reason, copyProgress* progress) {
    // Without a destination folder every path would be relative to the
    // working folder.
    if (!QDir::isAbsolutePath(destFullPath)) {
        setReason(reason, QCoreApplication::translate("fileDeleteAndCopy",
                                                      "there is no destination folder."));
        return false;
    }
    const QString source = path + QLatin1Char('/') + name;
    const QString destination = destFullPath + name;
    // Install and uninstall agree: the uninstall list does not enter a
    // link to a folder, so nothing is installed through one.
    // "Sub/Deep/Tool" passes through "Sub" and "Sub/Deep".
    for (qsizetype slash = name.indexOf(QLatin1Char('/')); slash >= 0;
         slash = name.indexOf(QLatin1Char('/'), slash + 1)) {
        const QString folder = name.left(slash);
        if (services.isSymbolicLink(destFullPath + folder)) {
            setReason(reason, QCoreApplication::translate("fileDeleteAndCopy",
                                                          "its folder \"%1\" is a symbolic link.")
                                  .arg(folder));
            return false;
        }
    }
    // An add-on "Sub/Tool" needs the folder Sub in the destination folder.
    const QString parent = QFileInfo(destination).path();
    if (!services.isFolder(parent) && !services.createDirectory(parent)) {
        setReason(reason, QCoreApplication::translate("fileDeleteAndCopy",
                                                      "its folder could not be created."));
        return false;
    }
    QString why;
    // A file is replaced in one rename. A folder is exchanged for the whole
    // copy and only then removed, so that a failure or a kill never leaves
    // the place empty.
    if (services.isRealFolder(destination)) {
        QString aside;
        if (!services.replaceFolderWithCopy(source, destination, &aside, &why, progress)) {
            setReason(reason, copyFailed(why));
            return false;
        }
        // The add-on is in place. What of the folder cannot be removed now
        // is an auxiliary item, which the next pass removes.
        services.removeItem(aside);
        services.waitOneSecond();
        return true;
    }
    if (!services.replaceWithCopy(source, destination, &why, progress)) {
        setReason(reason, copyFailed(why));
        return false;
    }
    return true;
}
