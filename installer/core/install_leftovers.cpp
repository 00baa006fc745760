// The in-flight copies' name shape and the sweep of leftovers, folder by
// folder of the add-ons about to be installed.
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
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t randomLength = 24;
constexpr std::string_view letters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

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

// While it lives, a lease broken by another process's open sends no SIGIO
// that could end the program (its default): the sweep holds a lease for an
// instant only, and gives it up with the descriptor.
class sigioIgnored {
public:
    sigioIgnored() {
#ifdef F_SETLEASE
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        saved = sigaction(SIGIO, &ignore, &previous) == 0;
#endif
    }
    ~sigioIgnored() {
        if (saved) {
            sigaction(SIGIO, &previous, nullptr);
        }
    }
    sigioIgnored(const sigioIgnored&) = delete;
    sigioIgnored& operator=(const sigioIgnored&) = delete;

private:
    struct sigaction previous {};
    bool saved = false;
};

// One folder's sweep: its entries of the auxiliary shape, each judged in
// three steps (how it looks, what it is once opened, whether anyone holds
// it) before it goes.
class folderSweep {
public:
    explicit folderSweep(int folder) : folder(folder), me(geteuid()) {}

    // Removes the leftovers; the number removed.
    int run() const {
        int removed = 0;
        for (const std::string& name : auxiliaryEntries()) {
            struct stat seen {};
            if (!looksLikeLeftover(name, seen)) {
                continue;
            }
            const fileDescriptor opened = openAsSeen(name, seen);
            if (!opened.isOpen() || !nobodyHolds(opened.get())) {
                continue;
            }
            // Gone meanwhile through another pass's sweep: nothing lost either way.
            removed += unlinkat(folder, name.c_str(), 0) == 0 ? 1 : 0;
        }
        return removed;
    }

private:
    // The names of the folder that have the auxiliary shape; none when it
    // cannot be read (it keeps its leftovers then).
    std::vector<std::string> auxiliaryEntries() const {
        std::vector<std::string> names;
        fileDescriptor listing(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const std::unique_ptr<DIR, int (*)(DIR*)> dir(
            listing.isOpen() ? fdopendir(listing.get()) : nullptr, closedir);
        if (!dir) {
            return names;
        }
        listing.release(); // closedir closes it now
        while (const dirent* entry = readdir(dir.get())) {
            if (isAuxiliaryName(entry->d_name)) {
                names.emplace_back(entry->d_name);
            }
        }
        return names;
    }

    // Whether name, seen without following a link and before anything is
    // opened, is what a pass leaves: a regular file of this user with one
    // name. A pipe or a device is never opened, a link never followed,
    // another user's file never touched.
    bool looksLikeLeftover(const std::string& name, struct stat& seen) const {
        return fstatat(folder, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) == 0 &&
               S_ISREG(seen.st_mode) && seen.st_uid == me && seen.st_nlink == 1;
    }

    // The file seen as seen, opened for reading without blocking; none when
    // name is no longer that very file.
    fileDescriptor openAsSeen(const std::string& name, const struct stat& seen) const {
        auto isSeen = [&seen](int fd) {
            struct stat now {};
            return fstat(fd, &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == seen.st_dev &&
                   now.st_ino == seen.st_ino;
        };
#ifdef O_PATH
        // A pin opens nothing; what is opened through it is the file pinned,
        // even if the name went to a pipe in between.
        const fileDescriptor pin(openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!pin.isOpen() || !isSeen(pin.get())) {
            return fileDescriptor();
        }
        const std::string pinned = "/proc/self/fd/" + std::to_string(pin.get());
        fileDescriptor opened(open(pinned.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
#else
        fileDescriptor opened(openat(folder, name.c_str(),
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
#endif
        if (!opened.isOpen() || !isSeen(opened.get())) {
            return fileDescriptor();
        }
        return opened;
    }

    // Whether no process holds the open file fd: not the lock each pass
    // keeps on its copy in flight (flock), no record lock, and on Linux no
    // other open descriptor at all, without which alone a write lease is
    // given (a pass that has just made its copy has it open before it locks
    // it). What cannot be told counts as held.
    static bool nobodyHolds(int fd) {
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            return false;
        }
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        if (fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type != F_UNLCK) {
            return false;
        }
#ifdef F_SETLEASE
        // Refused while it is open elsewhere, and where leases are unknown.
        if (fcntl(fd, F_SETLEASE, F_WRLCK) != 0) {
            return false;
        }
        fcntl(fd, F_SETLEASE, F_UNLCK); // goes with the descriptor in any case
#endif
        return true;
    }

    int folder;
    uid_t me;
};

} // namespace

std::string auxiliaryName() {
    // Bytes from the system's source of randomness, each kept only below the
    // largest multiple of the letters' count so that every letter is as
    // likely. One call for the name: a draw per letter through
    // std::random_device costs a slow instruction each on some machines,
    // which made the names the bulk of a pass of small add-ons.
    constexpr unsigned fair = 256 / letters.size() * letters.size();
    std::string name(auxiliaryPrefix);
    unsigned char bytes[2 * randomLength];
    while (name.size() < auxiliaryPrefix.size() + randomLength) {
        if (getentropy(bytes, sizeof bytes) != 0) {
            // Only where the system has no such source at all: the standard
            // library's, one draw per letter.
            std::random_device random;
            std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
            while (name.size() < auxiliaryPrefix.size() + randomLength) {
                name += letters[pick(random)];
            }
            break;
        }
        for (const unsigned char byte : bytes) {
            if (byte < fair && name.size() < auxiliaryPrefix.size() + randomLength) {
                name += letters[byte % letters.size()];
            }
        }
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
    const sigioIgnored quiet;
    const trashFolders trash;
    int removed = 0;
    for (const QString& relative : folders) {
        const fileDescriptor folder = openAddonFolder(top.get(), relative, trash);
        if (folder.isOpen()) {
            removed += folderSweep(folder.get()).run();
        }
    }
    return removed;
}
