// The in-flight copies' name shape and the sweep of leftovers: each entry is
// looked at without being opened, opened only as the very regular file
// looked at, and removed only when no process holds it.
#include "install_leftovers.h"
#include "file_descriptor.h"
#include "trash_folders.h"
#include <QFile>
#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t randomLength = 24;
constexpr std::string_view letters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder relative (components joined by "/") below the open folder
// top, each component a real folder that is no Trash; none otherwise.
fileDescriptor openAddonFolder(int top, const QString& relative, const trashFolders& trash) {
    fileDescriptor folder(fcntl(top, F_DUPFD_CLOEXEC, 0));
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QByteArray name = QFile::encodeName(part);
        fileDescriptor inner(openat(folder.get(), name.constData(),
                                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat status {};
        if (!inner.isOpen() || fstat(inner.get(), &status) != 0 ||
            trash.isTrash(name.toStdString(), status)) {
            return fileDescriptor();
        }
        folder = std::move(inner);
    }
    return folder;
}

// The regular file seen as seen in folder, opened for reading without
// blocking; none when the entry is no longer that file or cannot be opened.
fileDescriptor openSeen(int folder, const char* name, const struct stat& seen) {
#ifdef O_PATH
    // Pinned first, which opens nothing, then opened through the pin, so
    // that what is opened is the file looked at, even if its name was given
    // to a pipe or a device in between.
    const fileDescriptor pin(openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat pinned {};
    if (!pin.isOpen() || fstat(pin.get(), &pinned) != 0 || !S_ISREG(pinned.st_mode) ||
        !sameFile(pinned, seen)) {
        return fileDescriptor();
    }
    const std::string throughPin = "/proc/self/fd/" + std::to_string(pin.get());
    fileDescriptor opened(open(throughPin.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
#else
    fileDescriptor opened(
        openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
#endif
    struct stat now {};
    if (!opened.isOpen() || fstat(opened.get(), &now) != 0 || !S_ISREG(now.st_mode) ||
        !sameFile(now, seen)) {
        return fileDescriptor();
    }
    return opened;
}

// Whether any process holds the open file fd: the lock every pass keeps on
// its copy until the rename (flock), a record lock, or on Linux any other
// open descriptor of the file at all, without which alone a write lease is
// given; a pass that has just made its copy and not locked it yet still
// has it open. A check that cannot be made counts as held.
bool heldByAnyone(int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        return true;
    }
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type != F_UNLCK) {
        return true;
    }
#ifdef F_SETLEASE
    if (fcntl(fd, F_SETLEASE, F_WRLCK) != 0) {
        return true; // open elsewhere, or a file system without leases
    }
    // Given up with the descriptor in any case.
    (void)fcntl(fd, F_SETLEASE, F_UNLCK);
#endif
    return false;
}

#ifdef F_SETLEASE
// SIGIO ignored for as long as it lives: a process that opens a file while
// the sweep holds a lease on it sends SIGIO, whose default ends the program.
class leaseBreaksIgnored {
public:
    leaseBreaksIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        restore = sigaction(SIGIO, &ignore, &before) == 0;
    }
    ~leaseBreaksIgnored() {
        if (restore) {
            sigaction(SIGIO, &before, nullptr);
        }
    }
    leaseBreaksIgnored(const leaseBreaksIgnored&) = delete;
    leaseBreaksIgnored& operator=(const leaseBreaksIgnored&) = delete;

private:
    struct sigaction before {};
    bool restore = false;
};
#endif

// Removes the leftovers from the open folder; the number removed.
int sweepFolder(int folder) {
    fileDescriptor listing(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(
        listing.isOpen() ? fdopendir(listing.get()) : nullptr, closedir);
    if (!dir) {
        return 0; // a folder that cannot be read keeps its leftovers
    }
    listing.release(); // closedir closes it now
    const uid_t me = geteuid();
    int removed = 0;
    while (const dirent* entry = readdir(dir.get())) {
        if (!isAuxiliaryName(entry->d_name)) {
            continue;
        }
        // Looked at before anything is opened: a pipe or a device is never
        // opened, a link never followed, another user's file never touched.
        struct stat seen {};
        if (fstatat(folder, entry->d_name, &seen, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(seen.st_mode) || seen.st_uid != me || seen.st_nlink != 1) {
            continue;
        }
        const fileDescriptor leftover = openSeen(folder, entry->d_name, seen);
        if (!leftover.isOpen() || heldByAnyone(leftover.get())) {
            continue;
        }
        // Removed meanwhile by another pass: nothing is lost either way.
        removed += unlinkat(folder, entry->d_name, 0) == 0 ? 1 : 0;
    }
    return removed;
}

} // namespace

std::string auxiliaryName() {
    // A draw per character from the system's source of randomness, so that
    // the name carries all its bits and not just those of one seed.
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string name(auxiliaryPrefix);
    for (std::size_t k = 0; k < randomLength; ++k) {
        name += letters[pick(random)];
    }
    return name;
}

bool isAuxiliaryName(std::string_view name) {
    if (name.size() != auxiliaryPrefix.size() + randomLength ||
        !name.starts_with(auxiliaryPrefix)) {
        return false;
    }
    name.remove_prefix(auxiliaryPrefix.size());
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return letters.find(c) != std::string_view::npos; });
}

int removeInstallLeftovers(const QString& destFullPath, const QStringList& folders) {
    if (destFullPath.isEmpty()) {
        return 0; // no folder: the working folder is nobody's destination
    }
    const fileDescriptor top(
        open(QFile::encodeName(destFullPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.isOpen()) {
        return 0;
    }
#ifdef F_SETLEASE
    const leaseBreaksIgnored quiet;
#endif
    const trashFolders trash;
    int removed = 0;
    for (const QString& relative : folders) {
        const fileDescriptor folder = openAddonFolder(top.get(), relative, trash);
        if (folder.isOpen()) {
            removed += sweepFolder(folder.get());
        }
    }
    return removed;
}
