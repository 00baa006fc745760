// The deep scan of a folder for add-on files.
#include "addon_scan.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// Whether a relative path is skipped by its first character: "_pref",
// ".DS_Store" and everything inside "_Hidden/" or ".git/".
bool isSkippedByFirstCharacter(const QString& relative) {
    return relative.startsWith(QLatin1Char('_')) || relative.startsWith(QLatin1Char('.'));
}

// Appends the files below root/relative to names, in name order, each
// folder's contents right after the folder's place.
void scanInto(const QString& root, const QString& relative, QStringList& names) {
    const QString folder = relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
    QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    // Plain code-unit order, the same on every machine and in every locale.
    std::sort(entries.begin(), entries.end());
    for (const QString& entry : entries) {
        const QString path = relative.isEmpty() ? entry : relative + QLatin1Char('/') + entry;
        // Nothing below a skipped top-level folder can be listed.
        if (isSkippedByFirstCharacter(path))
            continue;
        const QFileInfo info(root + QLatin1Char('/') + path);
        // A symbolic link to a folder is not entered, so a link loop ends here.
        if (info.isDir() && !info.isSymLink())
            scanInto(root, path, names);
        if (!info.exists() || info.isDir())
            continue;
        names << path;
    }
}

} // namespace

QStringList scanAddonFolder(const QString& folder) {
    QStringList names;
    scanInto(folder, QString(), names);
    return names;
}
