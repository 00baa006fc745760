// Helpers for the installer's tests.
#include "test_support.h"
#include "test_main.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Gives the installer tests their files, their folder trees and their event loop. Files are
// written, dated and read back by path, while trees too deep for one path are built and removed
// through folder descriptors. recordingSheetHost keeps each sheet until answer hands a code to its
// end handler from a timer, and runEventsUntil drives the loop until that has happened. A failed
// write or date reports through failTest, whereas an unreadable file reads as empty.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

QString testHome() {
    return QString::fromLocal8Bit(qgetenv("HOME"));
}

void writeFile(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).path())) {
        failTest(QStringLiteral("cannot make the folder of ") + path);
        return;
    }
    // Closed, and so flushed, on return: a date set afterwards is not overwritten by a late write.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        failTest(QStringLiteral("cannot write ") + path);
    }
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

void setFileDate(const QString& path, const QDateTime& date) {
    const qint64 ms = date.toMSecsSinceEpoch();
    // The access time is left alone. The milliseconds are split into seconds and nanoseconds: 1500
    // ms becomes 1 s and 500000000 ns.
    const timespec times[2] = {
        {0, UTIME_OMIT}, {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000}};
    if (utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0) {
        failTest(QStringLiteral("cannot set the date of ") + path);
    }
}

QDateTime fileDate(const QString& path) {
    return QFileInfo(path).lastModified();
}

QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList treeSnapshot(const QString& folder) {
    QStringList lines;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString line = QDir(folder).relativeFilePath(info.filePath()) + QLatin1Char(' ') +
                       QString::number(info.permissions(), 16) + QLatin1Char(' ') +
                       info.lastModified().toString(Qt::ISODateWithMs);
        // Links are tested first, since isDir and isFile answer for the target of a link. The
        // iterator does not descend into linked folders either, so nothing outside folder gets in.
        if (info.isSymLink()) {
            line += QStringLiteral(" link ") + info.symLinkTarget();
        } else if (info.isDir()) {
            line += QStringLiteral(" folder");
        } else if (!info.isFile()) {
            line += QStringLiteral(" other"); // a pipe is never opened: it would block
        } else {
            line += QStringLiteral(" file %1 ").arg(info.size()) +
                    QCryptographicHash::hash(readFile(info.filePath()), QCryptographicHash::Sha256)
                        .toHex();
        }
        lines << line;
    }
    // The iterator promises no order; sorting makes the lists of two equal trees equal.
    lines.sort();
    return lines;
}

void writeRawFile(const QByteArray& path, const QByteArray& bytes) {
    const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written = fd >= 0 && write(fd, bytes.constData(), bytes.size()) == bytes.size();
    if (fd >= 0) {
        close(fd);
    }
    if (!written) {
        failTest(QStringLiteral("cannot write ") + QString::fromLatin1(path));
    }
}

void makeFolderChain(const QString& folder, const QStringList& names, const QByteArray& file) {
    int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QString& name : names) {
        const QByteArray bytes = QFile::encodeName(name);
        // The result is not looked at: a folder that exists already will do, and openat decides.
        // After a failure fd is -1, so the later calls fail too and the check after the loop
        // reports it.
        mkdirat(fd, bytes.constData(), 0755);
        const int inner = openat(fd, bytes.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Only the innermost folder stays open, so a chain of any length needs two descriptors at
        // a time.
        close(fd);
        fd = inner;
    }
    const int out = openat(fd, file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || out < 0) {
        failTest(QStringLiteral("cannot make the folder chain below ") + folder);
    }
    if (out >= 0) {
        close(out);
    }
    if (fd >= 0) {
        close(fd);
    }
}

namespace {

// Removes everything inside the open folder fd, which it closes.
void emptyFolder(int fd) {
    // Names are gathered before anything is removed, so that the folder does not change while it
    // is being read.
    std::vector<QByteArray> names;
    // closedir closes the descriptor it was given; the duplicate keeps fd usable for the removals
    // below.
    if (DIR* dir = fdopendir(dup(fd))) {
        while (const dirent* entry = readdir(dir)) {
            const QByteArray name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(dir);
    }
    for (const QByteArray& name : names) {
        struct stat status {};
        // Without following links, a link to a folder counts as no folder: the link itself is
        // unlinked and its target keeps its contents.
        const bool isFolder = fstatat(fd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                              S_ISDIR(status.st_mode);
        if (isFolder) {
            const int inner = openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            if (inner >= 0) {
                emptyFolder(inner);
            }
        }
        // A failure here needs no report of its own: what stays behind keeps each folder above it
        // from being removed, up to the rmdir in removeTree, which fails the test.
        unlinkat(fd, name.constData(), isFolder ? AT_REMOVEDIR : 0);
    }
    close(fd);
}

} // namespace

void removeTree(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    const int fd = open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    emptyFolder(fd);
    if (rmdir(path.constData()) != 0) {
        failTest(QStringLiteral("cannot remove ") + folder);
    }
}

QString trashInfoPath(const QString& infoFile) {
    for (const QByteArray& line : readFile(infoFile).split('\n')) {
        if (line.startsWith("Path=")) {
            // Cuts the five characters of "Path=" before decoding: "Path=/a%20b" gives "/a b".
            return QUrl::fromPercentEncoding(line.mid(5));
        }
    }
    return {};
}

QByteArray prefBytes(const QByteArray& first, const QByteArray& subfolder) {
    QByteArray bytes;
    // Each string is preceded by its length in one byte, so it may have 255 bytes at most. "Host"
    // is stored as the byte 4 and its four letters.
    bytes += static_cast<char>(first.size());
    bytes += first;
    bytes += static_cast<char>(subfolder.size());
    bytes += subfolder;
    return bytes;
}

void recordingSheetHost::beginAlertSheet(const alertSheetTexts& texts,
                                         std::function<void(int returnCode)> didEnd) {
    sheets.push_back({texts, std::move(didEnd), false});
}

bool recordingSheetHost::answer(int returnCode) {
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (sheets[i].answered) {
            continue;
        }
        // Marked before the handler runs, so that pendingCount or another answer called from it no
        // longer counts this sheet.
        sheets[i].answered = true;
        // Shared with the timer, which may outlive a loop that gave up.
        auto ended = std::make_shared<bool>(false);
        // The handler may show the next sheet, which reallocates the vector.
        std::function<void(int)> didEnd = sheets[i].didEnd;
        // The timer holds copies of all it needs and no reference into sheets, so it stays valid
        // when the vector grows.
        QTimer::singleShot(0, [ended, didEnd, returnCode] {
            if (didEnd) {
                didEnd(returnCode);
            }
            *ended = true;
        });
        // Also false when the handler has not run within the rounds that runEventsUntil allows.
        return runEventsUntil([ended] { return *ended; });
    }
    return false;
}

int recordingSheetHost::pendingCount() const {
    int count = 0;
    for (const sheet& shown : sheets) {
        count += shown.answered ? 0 : 1;
    }
    return count;
}

bool runEventsUntil(const std::function<bool()>& done) {
    // done is asked before each round, so a condition that holds already lets no event run.
    // processEvents does not wait for events, so the bound counts rounds, not time.
    for (int round = 0; round < 1000 && !done(); ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // Asked once more, as the last round may have fulfilled it.
    return done();
}

bool runEventsUntilOtherThread(const std::function<bool()>& done) {
    const QDeadlineTimer limit(60000);
    while (!done() && !limit.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // The other thread's work may post nothing until it ends.
        QThread::msleep(1);
    }
    return done();
}
