// The checks of an add-on's way into the destination folder.
#include "addon_place.h"
#include "addon_scan.h"
#include "trash_folders.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <sys/stat.h>

QString addonPlaceProblem(const QString& destFullPath, const QString& name) {
    // Without a destination folder every path would be relative to the
    // working folder.
    if (!QDir::isAbsolutePath(destFullPath)) {
        return QCoreApplication::translate("fileDeleteAndCopy", "there is no destination folder.");
    }
    // An add-on installed beyond the limit could never be listed again,
    // nor uninstalled.
    if (!fitsPathLimit(QFile::encodeName(destFullPath).size(), QFile::encodeName(name).size())) {
        return QCoreApplication::translate(
            "fileDeleteAndCopy",
            "its path in the destination folder is longer than the system allows.");
    }
    const trashFolders trash;
    // "Sub/Deep/Tool" passes through "Sub" and "Sub/Deep", then is "Sub/Deep/Tool".
    for (qsizetype slash = name.indexOf(QLatin1Char('/'));;
         slash = name.indexOf(QLatin1Char('/'), slash + 1)) {
        const bool last = slash < 0;
        const QString part = last ? name : name.left(slash);
        const QByteArray path = QFile::encodeName(destFullPath + part);
        struct stat status {};
        if (lstat(path.constData(), &status) != 0) {
            return {}; // missing: made by the copy, and nothing below it exists
        }
        const std::string base =
            QFile::encodeName(part.section(QLatin1Char('/'), -1)).toStdString();
        if (last) {
            return trash.isTrash(base, status)
                       ? QCoreApplication::translate("fileDeleteAndCopy",
                                                     "a Trash folder is in its place.")
                       : QString();
        }
        // Install and uninstall agree: the uninstall list does not enter a
        // link to a folder, so nothing is installed through one.
        if (S_ISLNK(status.st_mode)) {
            return QCoreApplication::translate("fileDeleteAndCopy",
                                               "its folder \"%1\" is a symbolic link.")
                .arg(part);
        }
        if (!S_ISDIR(status.st_mode)) {
            return QCoreApplication::translate("fileDeleteAndCopy",
                                               "its folder \"%1\" is not a folder.")
                .arg(part);
        }
        if (trash.isTrash(base, status)) {
            return QCoreApplication::translate("fileDeleteAndCopy",
                                               "its folder \"%1\" is a Trash folder.")
                .arg(part);
        }
    }
}
