// The deep scan of a folder for add-on files. It walks by folder descriptors
// rather than by paths, so that it also reaches, and counts, what lies
// beyond the system's path length limit or below a name that is not UTF-8.
#include "addon_scan.h"
#include "file_descriptor.h"
#include "install_leftovers.h"
#include "trash_folders.h"
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// One name in a folder: its bytes, and its text when they are valid UTF-8.
struct folderEntry {
    std::string bytes;
    QString name;
    bool isUtf8 = false;
};

// The names in the open folder, "." and ".." left out, in plain code-unit
// order of their text, the same on every machine and in every locale. An
// unreadable folder gives none.
std::vector<folderEntry> readFolder(int folder) {
    std::vector<folderEntry> entries;
    // closedir closes the descriptor it is given; the caller keeps its own.
    fileDescriptor copy(fcntl(folder, F_DUPFD_CLOEXEC, 0));
    DIR* dir = copy.isOpen() ? fdopendir(copy.get()) : nullptr;
    if (!dir) {
        return entries;
    }
    copy.release();
    while (const dirent* item = readdir(dir)) {
        const std::string bytes = item->d_name;
        if (bytes == "." || bytes == "..") {
            continue;
        }
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(QByteArrayView(bytes.data(), bytes.size()));
        const bool isUtf8 = !decoder.hasError();
        entries.push_back({bytes, isUtf8 ? QFile::decodeName(bytes.c_str()) : decoded, isUtf8});
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const folderEntry& a, const folderEntry& b) { return a.name < b.name; });
    return entries;
}

// What a name in a folder stands for, symbolic links followed.
enum class itemKind { none, realFolder, linkToFolder, file };

itemKind kindOf(int folder, const std::string& name) {
    struct stat status {};
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return itemKind::none; // vanished since it was read
    }
    if (S_ISDIR(status.st_mode)) {
        return itemKind::realFolder;
    }
    if (!S_ISLNK(status.st_mode)) {
        return itemKind::file;
    }
    if (fstatat(folder, name.c_str(), &status, 0) != 0) {
        return itemKind::none; // a dangling link
    }
    return S_ISDIR(status.st_mode) ? itemKind::linkToFolder : itemKind::file;
}

class addonScanner {
public:
    addonScanner(qsizetype rootBytes, QStringList& names) : rootBytes(rootBytes), names(names) {}

    // Lists the files below the open folder at relative (its text and its
    // length in bytes); below a name that cannot be listed, listable is
    // false and the files are only counted.
    void scan(int folder, const QString& relative, qsizetype relativeBytes, bool listable) {
        for (const folderEntry& entry : readFolder(folder)) {
            // Nothing below a skipped top-level folder can be listed.
            if (relative.isEmpty() && (entry.bytes[0] == '_' || entry.bytes[0] == '.')) {
                continue;
            }
            if (isAuxiliaryName(entry.bytes)) {
                continue;
            }
            const qsizetype bytes = relativeBytes + (relative.isEmpty() ? 0 : 1) +
                                    static_cast<qsizetype>(entry.bytes.size());
            const bool canList = listable && entry.isUtf8 && fitsPathLimit(rootBytes, bytes);
            const QString path =
                relative.isEmpty() ? entry.name : relative + QLatin1Char('/') + entry.name;
            switch (kindOf(folder, entry.bytes)) {
            case itemKind::none:
            case itemKind::linkToFolder: // not entered, so a link loop ends here
                break;
            case itemKind::realFolder: {
                const fileDescriptor inner(openat(folder, entry.bytes.c_str(),
                                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                struct stat status {};
                // Nothing in a Trash is an add-on, nor counted as one.
                if (inner.isOpen() && fstat(inner.get(), &status) == 0 &&
                    !trash.isTrash(entry.bytes, status)) {
                    scan(inner.get(), path, bytes, canList);
                }
                break;
            }
            case itemKind::file:
                if (canList) {
                    names << path;
                } else {
                    ++unlisted;
                }
                break;
            }
        }
    }

    qint64 unlisted = 0;

private:
    const trashFolders trash;
    qsizetype rootBytes;
    QStringList& names;
};

} // namespace

bool fitsPathLimit(qsizetype folderBytes, qsizetype relativeBytes) {
    return folderBytes + 1 + relativeBytes < PATH_MAX;
}

QStringList scanAddonFolder(const QString& folder, qint64* unlisted) {
    QStringList names;
    if (unlisted) {
        *unlisted = 0;
    }
    if (folder.isEmpty() || QDir::isRelativePath(folder)) {
        return names;
    }
    const QByteArray root = QFile::encodeName(folder);
    const fileDescriptor top(open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.isOpen()) {
        return names;
    }
    addonScanner scanner(root.size(), names);
    scanner.scan(top.get(), QString(), 0, true);
    if (unlisted) {
        *unlisted = scanner.unlisted;
    }
    return names;
}
