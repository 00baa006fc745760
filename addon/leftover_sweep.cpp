// The auxiliary files' name shape and the sweep of leftovers: each entry is
// looked at without being opened, opened only as the very regular file looked
// at, and removed only when no process holds it.
#include "leftover_sweep.h"

#include "file_descriptor.h"
#include "file_state.h"

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

namespace plindar_core {

namespace {

constexpr std::size_t randomLength = 24;
constexpr std::string_view letters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The regular file seen as seen, opened for reading without blocking; none when
// the entry is no longer that file or cannot be opened.
fileDescriptor openSeen(int folderFd, const char* name, const struct stat& seen) {
#ifdef O_PATH
    // The entry is pinned first, which opens nothing, and then opened through the
    // pin, so that what is opened is the very file that was looked at, even if the
    // name was given to a pipe or a device in between. Without /proc nothing is
    // opened, and the leftover stays.
    const fileDescriptor pin(openat(folderFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat pinned {};
    if (!pin.isOpen() || fstat(pin.get(), &pinned) != 0 || !S_ISREG(pinned.st_mode) ||
        !sameFile(pinned, seen)) {
        return fileDescriptor();
    }
    const std::string throughPin = "/proc/self/fd/" + std::to_string(pin.get());
    fileDescriptor opened(open(throughPin.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
#else
    // Without a way to pin it, an entry swapped for a pipe or a device in the
    // instant since it was looked at is opened without blocking and left alone.
    fileDescriptor opened(
        openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
#endif
    struct stat now {};
    if (!opened.isOpen() || fstat(opened.get(), &now) != 0 || !S_ISREG(now.st_mode) ||
        !sameFile(now, seen)) {
        return fileDescriptor();
    }
    return opened;
}

// Whether any process holds the open file fd: the lock every run keeps on its
// auxiliary file until it is renamed (flock), a record lock, or on Linux any other
// open descriptor of the file at all, without which alone a write lease is given.
// A check that cannot be made counts as held.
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
    (void)fcntl(fd, F_SETLEASE, F_UNLCK); // given up with the descriptor anyway
#endif
    return false;
}

#ifdef F_SETLEASE
// SIGIO ignored for as long as it lives: a process that opens a file while the
// sweep holds a lease on it sends SIGIO, whose default would end the run.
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

} // namespace

std::string auxiliaryName() {
    // Bytes from the system's source of randomness, in one call, each kept only
    // below the largest multiple of the letters' count so that every letter is as
    // likely and the name carries all its bits. A draw per letter through
    // std::random_device costs a slow instruction each on some machines.
    constexpr unsigned fair = 256 / letters.size() * letters.size();
    const std::size_t full = auxiliaryPrefix.size() + randomLength;
    std::string name(auxiliaryPrefix);
    unsigned char bytes[2 * randomLength];
    while (name.size() < full) {
        if (getentropy(bytes, sizeof bytes) != 0) {
            // Only where the system has no such source at all: the standard
            // library's, a draw per letter.
            std::random_device random;
            std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
            while (name.size() < full) {
                name += letters[pick(random)];
            }
            break;
        }
        for (const unsigned char byte : bytes) {
            if (byte < fair && name.size() < full) {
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

void removeLeftovers(int folderFd, std::string_view keep, const struct stat& document) {
    fileDescriptor listing(openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(
        listing.isOpen() ? fdopendir(listing.get()) : nullptr, closedir);
    if (dir == nullptr) {
        return; // a folder that may be written but not read keeps its leftovers
    }
    (void)listing.release(); // closedir closes it now
#ifdef F_SETLEASE
    const leaseBreaksIgnored quiet;
#endif
    const uid_t me = geteuid();
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (!isAuxiliaryName(name) || name == keep) {
            continue;
        }
        // Looked at before anything is opened: a pipe or a device is never opened,
        // a link never followed, another user's file never touched.
        struct stat seen {};
        if (fstatat(folderFd, entry->d_name, &seen, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(seen.st_mode) || seen.st_uid != me || seen.st_nlink != 1 ||
            sameFile(seen, document)) {
            continue;
        }
        const fileDescriptor leftover = openSeen(folderFd, entry->d_name, seen);
        if (!leftover.isOpen() || heldByAnyone(leftover.get())) {
            continue;
        }
        // Removed meanwhile by another run's sweep: nothing is lost either way.
        (void)unlinkat(folderFd, entry->d_name, 0);
    }
}

} // namespace plindar_core
