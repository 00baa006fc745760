// Before and after a change: bench/run --sets typical-100,big-field
// The atomic write: an auxiliary file in the output's folder, unnamed where the
// system allows, named and renamed over the output path only once it is whole
// and on disk.
#include "atomic_write.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace plindar_core {

namespace {

constexpr int attempts = 100;
constexpr std::size_t writebackStep = std::size_t{8} << 20;

// ".plnd" and six random letters or digits: short enough to sit beside any name.
std::string auxiliaryName() {
    static constexpr std::string_view letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string name = ".plnd";
    for (int k = 0; k < 6; ++k) {
        name += letters[pick(random)];
    }
    return name;
}

// Gives the unnamed file at fd the name tempName in the folder; false when it cannot.
bool linkUnnamed(int fd, int folderFd, const std::string& tempName) {
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, procPath.c_str(), folderFd, tempName.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
#ifdef AT_EMPTY_PATH
    // Without /proc; allowed only to privileged processes.
    return linkat(fd, "", folderFd, tempName.c_str(), AT_EMPTY_PATH) == 0;
#else
    return false;
#endif
}

} // namespace

atomicFile::atomicFile(std::string_view path, auxiliaryKind kind) {
    if (path.find('\0') != std::string_view::npos) {
        return;
    }
    // "out.html" lies in ".", "/out.html" in "/", "a/b/out.html" in "a/b".
    const std::size_t slash = path.rfind('/');
    const bool bare = slash == std::string_view::npos;
    const std::string_view folderPart = bare ? "." : slash == 0 ? "/" : path.substr(0, slash);
    folder.assign(folderPart.data(), folderPart.size());
    name = bare ? path : path.substr(slash + 1);
    if (name.empty()) {
        return; // "folder/" names no file
    }
    folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return;
    }
#ifdef O_TMPFILE
    if (kind == auxiliaryKind::unnamedWherePossible) {
        fd = openat(folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            unnamed = true;
            return;
        }
        // The file system refuses unnamed files: fall back to a named one.
    }
#else
    (void)kind; // without unnamed files every auxiliary file is named
#endif
    for (int k = 0; k < attempts; ++k) {
        tempName = auxiliaryName();
        fd = openat(folderFd, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    tempName.clear();
}

atomicFile::~atomicFile() {
    discard();
    if (folderFd >= 0) {
        close(folderFd);
    }
}

void atomicFile::discard() {
    if (fd >= 0) {
        close(fd); // the bytes are being thrown away, so a failing close changes nothing
        fd = -1;
    }
    if (!tempName.empty()) {
        unlinkat(folderFd, tempName.c_str(), 0);
        tempName.clear();
    }
}

bool atomicFile::put(std::string_view bytes) {
    if (fd < 0) {
        return false;
    }
    while (!bytes.empty()) {
        // A long run (one huge field) goes in steps, so that the disk starts on the
        // first part while the rest is still being copied.
        const ssize_t written = write(fd, bytes.data(), std::min(bytes.size(), writebackStep));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            discard(); // a full disk or a file-size limit (EFBIG, SIGXFSZ being ignored)
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        writtenSize += static_cast<std::size_t>(written);
        startWriteback();
    }
    return true;
}

// Hands every complete stretch of writebackStep bytes to the disk as soon as it is
// written, so that the flush in commit() finds little left to do. Only a hint:
// where it is missing or fails, commit() flushes everything anyway.
void atomicFile::startWriteback() {
#ifdef SYNC_FILE_RANGE_WRITE
    while (writtenSize - handedToDisk >= writebackStep) {
        // Failure only loses the overlap; fsync in commit() still decides.
        (void)sync_file_range(fd, static_cast<off_t>(handedToDisk), writebackStep,
                              SYNC_FILE_RANGE_WRITE);
        handedToDisk += writebackStep;
    }
#endif
}

bool atomicFile::commit() {
    if (fd < 0) {
        return false;
    }
    if (fsync(fd) != 0) {
        discard();
        return false;
    }
    if (unnamed) {
        for (int k = 0; k < attempts && tempName.empty(); ++k) {
            const std::string candidate = auxiliaryName();
            if (linkUnnamed(fd, folderFd, candidate)) {
                tempName = candidate;
            } else if (errno != EEXIST) {
                break;
            }
        }
        if (tempName.empty()) {
            discard();
            return false;
        }
    }
    const int closing = close(fd);
    fd = -1;
    if (closing != 0 || renameat(folderFd, tempName.c_str(), folderFd, name.c_str()) != 0) {
        discard();
        return false;
    }
    tempName.clear();
    // The new file is in place; a folder that cannot be flushed only makes the
    // rename less durable across a power loss, so its failure is not a failure here.
    fsync(folderFd);
    return true;
}

} // namespace plindar_core
