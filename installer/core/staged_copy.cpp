// The add-on copy: an unnamed or auxiliary file, locked while in flight,
// filled with calls that keep the system's error, flushed, then renamed
// into place.
#include "staged_copy.h"
#include "install_leftovers.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>
#ifdef Q_OS_MACOS
#include <QDateTime>
#include <sys/attr.h>
#endif

namespace {

constexpr int attempts = 100;
constexpr std::size_t copyStep = std::size_t{1} << 20;
constexpr long long earlyWriteBytes = 1LL << 20;

QString systemErrorText(int error) {
    return QString::fromLocal8Bit(std::generic_category().message(error));
}

// The access and modification times of a status, in the form futimens takes.
void fileTimes(const struct stat& status, timespec (&times)[2]) {
#ifdef Q_OS_MACOS
    times[0] = status.st_atimespec;
    times[1] = status.st_mtimespec;
#else
    times[0] = status.st_atim;
    times[1] = status.st_mtim;
#endif
}

// Whether a and b are the same size with the same modification time: the
// source seen at the start of its copy and at its end.
bool sameContentState(const struct stat& a, const struct stat& b) {
    timespec first[2];
    timespec second[2];
    fileTimes(a, first);
    fileTimes(b, second);
    return a.st_size == b.st_size && first[1].tv_sec == second[1].tv_sec &&
           first[1].tv_nsec == second[1].tv_nsec;
}

// Locks the new copy for as long as the descriptor's file description is
// open: a sweep of leftovers leaves a locked file alone. Where the file
// system has no such locks, the sweep still sees the file open.
void lockInFlight(int fd) {
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

#ifdef Q_OS_MACOS
// Gives the open file the birth time of source, as the system's own copies do.
bool copyBirthTime(const QString& source, int fd) {
    const QDateTime birth = QFileInfo(source).birthTime();
    if (!birth.isValid()) {
        return false;
    }
    struct attrlist attributes {};
    attributes.bitmapcount = ATTR_BIT_MAP_COUNT;
    attributes.commonattr = ATTR_CMN_CRTIME;
    const qint64 ms = birth.toMSecsSinceEpoch();
    struct timespec created {};
    created.tv_sec = ms / 1000;
    created.tv_nsec = (ms % 1000) * 1000000;
    return fsetattrlist(fd, &attributes, &created, sizeof created, 0) == 0;
}
#endif

} // namespace

stagedCopy::stagedCopy(const QString& target, auxiliaryKind kind) : kind(kind), target(target) {
    // "/a/b/Tool" lies in "/a/b" as "Tool".
    const std::string path = QFile::encodeName(target).toStdString();
    const std::size_t slash = path.rfind('/');
    folderPath = slash == 0 ? "/" : path.substr(0, slash);
    targetName = path.substr(slash + 1);
}

stagedCopy::~stagedCopy() {
    discard();
}

bool stagedCopy::fail(int error) {
    return fail(systemErrorText(error));
}

bool stagedCopy::fail(const QString& text) {
    failure = text;
    discard();
    return false;
}

void stagedCopy::discard() {
    // The bytes are being thrown away, so a failing close changes nothing.
    file.reset();
    if (!tempName.empty()) {
        unlinkat(folder.get(), tempName.c_str(), 0);
    }
    tempName.clear();
}

bool stagedCopy::openAuxiliary() {
    folder = fileDescriptor(open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen()) {
        return fail(errno);
    }
#ifdef O_TMPFILE
    if (kind == auxiliaryKind::unnamedWherePossible) {
        file = fileDescriptor(openat(folder.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
        if (file.isOpen()) {
            unnamed = true;
            lockInFlight(file.get());
            return true;
        }
        // The file system refuses unnamed files: fall back to a named one.
    }
#endif
    for (int k = 0; k < attempts; ++k) {
        const std::string name = auxiliaryName();
        file = fileDescriptor(
            openat(folder.get(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (file.isOpen()) {
            tempName = name;
            lockInFlight(file.get());
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return fail(errno);
}

// Copies size bytes of source, or fewer where it ends sooner, with
// copy_file_range where the system offers it for the two files and with
// read and write otherwise.
bool stagedCopy::copyBytes(int source, long long size, copyProgress* progress) {
    long long copied = 0;
    // Between two steps: how far the copy is, and whether it is to stop.
    auto stepTaken = [&] {
        copiedBytes = copied;
        if (!progress) {
            return true;
        }
        progress->copied = copied;
        return !progress->cancelled;
    };
    if (progress) {
        progress->total = size;
    }
#ifdef Q_OS_LINUX
    while (copied < size) {
        if (!stepTaken()) {
            return fail(ECANCELED);
        }
        const std::size_t step = static_cast<std::size_t>(
            std::min<long long>(size - copied, static_cast<long long>(copyStep)));
        const ssize_t done = copy_file_range(source, nullptr, file.get(), nullptr, step, 0);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done == 0) {
            stepTaken();
            return true; // the source is shorter than it was: copyFrom tells
        }
        if (done > 0) {
            copied += done;
            continue;
        }
        // Refused for this pair of files before a byte went over: read and write.
        const bool refused = errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                             errno == EOPNOTSUPP || errno == EBADF;
        if (!refused || copied > 0) {
            return fail(errno);
        }
        break;
    }
#endif
    if (copied >= size) {
        stepTaken();
        return true;
    }
    std::vector<char> buffer(copyStep);
    while (copied < size) {
        if (!stepTaken()) {
            return fail(ECANCELED);
        }
        const std::size_t want = static_cast<std::size_t>(
            std::min<long long>(size - copied, static_cast<long long>(buffer.size())));
        const ssize_t got = read(source, buffer.data(), want);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return fail(errno);
        }
        if (got == 0) {
            stepTaken();
            return true;
        }
        for (ssize_t written = 0; written < got;) {
            const ssize_t put =
                write(file.get(), buffer.data() + written, static_cast<std::size_t>(got - written));
            if (put < 0 && errno == EINTR) {
                continue;
            }
            // A full disk gives ENOSPC, a file-size limit EFBIG (SIGXFSZ ignored).
            if (put < 0) {
                return fail(errno);
            }
            written += put;
        }
        copied += got;
    }
    stepTaken();
    return true;
}

bool stagedCopy::copyFrom(const QString& source, copyProgress* progress, copyFlush when) {
    // Non-blocking, so that a named pipe among the add-ons cannot hold the
    // pass; a regular file reads as ever.
    const fileDescriptor in(
        open(QFile::encodeName(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!in.isOpen() || fstat(in.get(), &status) != 0) {
        return fail(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return fail(QCoreApplication::translate("desktopServices", "not a regular file"));
    }
    if (!openAuxiliary() || !copyBytes(in.get(), status.st_size, progress)) {
        return false;
    }
    // A source cut short, grown or rewritten while it was copied would be
    // installed as neither its old nor its new self.
    struct stat after {};
    if (fstat(in.get(), &after) != 0) {
        return fail(errno);
    }
    if (copiedBytes != status.st_size || !sameContentState(status, after)) {
        changed = true; // says it all: no system reason to give
        return fail(QString());
    }
    // The permissions and the date travel with the copy, so that installing
    // the same add-on again finds the same date.
    timespec times[2];
    fileTimes(status, times);
    if (fchmod(file.get(), status.st_mode & 0777) != 0 || futimens(file.get(), times) != 0) {
        return fail(errno);
    }
#ifdef Q_OS_MACOS
    if (!copyBirthTime(source, file.get())) {
        return fail(errno);
    }
#endif
    if (when == copyFlush::alone) {
        return flush();
    }
#ifdef Q_OS_LINUX
    // A large copy's bytes may go to disk while the batch's next copies are
    // made, so that its flush has less left to wait for (for a small one
    // the early write costs more than it saves). Only a start: a failure
    // shows at the flush, which is what decides.
    if (copiedBytes >= earlyWriteBytes) {
        sync_file_range(file.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
#endif
    return true;
}

bool stagedCopy::flush() {
    // On disk before it has a name at all, so that no power cut can put a
    // short copy in the place of the installed one.
    if (!file.isOpen()) {
        return false;
    }
    if (fsync(file.get()) != 0) {
        return fail(errno);
    }
    return true;
}

// Gives an unnamed copy its auxiliary name, so that it can be renamed.
bool stagedCopy::nameAuxiliary() {
    if (!unnamed || !tempName.empty()) {
        return true;
    }
    const std::string procPath = "/proc/self/fd/" + std::to_string(file.get());
    for (int k = 0; k < attempts; ++k) {
        const std::string name = auxiliaryName();
        if (linkat(AT_FDCWD, procPath.c_str(), folder.get(), name.c_str(), AT_SYMLINK_FOLLOW) ==
            0) {
            tempName = name;
            return true;
        }
        if (errno == EEXIST) {
            continue;
        }
#ifdef AT_EMPTY_PATH
        // Without /proc; allowed to privileged processes only.
        if (linkat(file.get(), "", folder.get(), name.c_str(), AT_EMPTY_PATH) == 0) {
            tempName = name;
            return true;
        }
#endif
        break;
    }
    return fail(errno);
}

bool stagedCopy::replaceTarget(bool flushFolder) {
    return renameInto(true, flushFolder);
}

bool stagedCopy::takeEmptyPlace(bool flushFolder) {
    return renameInto(false, flushFolder);
}

// Renames the named copy to the target's name, over what is there only when
// mayReplace. The copy stays locked through a second descriptor of the same
// open file until it has its place, while the first one is closed before,
// so that a late write error still shows.
bool stagedCopy::renameInto(bool mayReplace, bool flushFolder) {
    if (!file.isOpen() || !nameAuxiliary()) {
        return false;
    }
    const fileDescriptor held(fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
    if (!held.isOpen() || file.reset() != 0) {
        return fail(errno);
    }
    int renamed = -1;
#if defined(RENAME_NOREPLACE) || defined(RENAME_EXCL)
    if (!mayReplace) {
#ifdef RENAME_NOREPLACE
        renamed = renameat2(folder.get(), tempName.c_str(), folder.get(), targetName.c_str(),
                            RENAME_NOREPLACE);
#else
        renamed = renameatx_np(folder.get(), tempName.c_str(), folder.get(), targetName.c_str(),
                               RENAME_EXCL);
#endif
        // A file system that cannot refuse to replace: the destination
        // folder's lock keeps other passes away in the meantime.
        if (renamed != 0 && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
            return fail(errno);
        }
    }
#endif
    if (renamed != 0 &&
        renameat(folder.get(), tempName.c_str(), folder.get(), targetName.c_str()) != 0) {
        return fail(errno);
    }
    tempName.clear();
    // The copy is in place; a folder that cannot be flushed only makes the
    // rename less sure to outlast a power cut, so it is no failure here.
    if (flushFolder) {
        fsync(folder.get());
    }
    return true;
}
