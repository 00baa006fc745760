// Before and after a change: bench/run --sets typical-100,big-field
// The output file's write: what the path names decides where the auxiliary file
// goes; a file is renamed over only once it is whole and on disk, a device or a
// pipe written into only once the document is whole.
#include "atomic_write.h"

#include "write_all.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plindar_core {

namespace {

constexpr int attempts = 100;
constexpr std::size_t writebackStep = std::size_t{8} << 20;
constexpr std::size_t copyStep = std::size_t{1} << 20;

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

// Whether name is one that auxiliaryName makes.
bool isAuxiliaryName(std::string_view name) {
    return name.size() == 11 && name.starts_with(".plnd") &&
           std::all_of(name.begin() + 5, name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

// Removes the auxiliary files that runs killed between naming theirs and the
// rename left in the folder. A run holds a lock on its auxiliary file from
// its creation until it has its final name, so a file whose lock can be taken
// belongs to no living run.
void removeLeftovers(int folderFd) {
    fileDescriptor listing(dup(folderFd));
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(
        listing.isOpen() ? fdopendir(listing.get()) : nullptr, closedir);
    if (dir == nullptr) {
        return; // an unreadable folder keeps its leftovers; the document is in place all the same
    }
    (void)listing.release(); // closedir closes it now
    rewinddir(dir.get());    // the copy of the descriptor shares its position with folderFd
    while (const dirent* entry = readdir(dir.get())) {
        if (!isAuxiliaryName(entry->d_name)) {
            continue;
        }
        const fileDescriptor leftover(
            openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!leftover.isOpen()) {
            continue; // renamed or removed meanwhile, or not ours to open
        }
        struct stat opened {};
        struct stat named {};
        if (flock(leftover.get(), LOCK_EX | LOCK_NB) == 0 && fstat(leftover.get(), &opened) == 0 &&
            S_ISREG(opened.st_mode) &&
            fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
            unlinkat(folderFd, entry->d_name, 0);
        }
    }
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
    const std::string given(path);
    struct stat status {};
    if (lstat(given.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            openBeside(given, kind, nullptr);
        }
        return;
    }
    std::string target = given;
    if (S_ISLNK(status.st_mode)) {
        if (stat(given.c_str(), &status) != 0) {
            return; // a link to nothing, or a loop: left as it is
        }
        if (S_ISREG(status.st_mode)) {
            // The file is replaced where it lies, so its folder is the one that counts.
            char* resolved = realpath(given.c_str(), nullptr);
            if (resolved == nullptr) {
                return;
            }
            target = resolved;
            std::free(resolved);
        }
    }
    if (S_ISREG(status.st_mode)) {
        openBeside(target, kind, &status);
    } else if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)) {
        // Opened by the given path at commit(), so that a link such as /dev/stdout
        // reaches whatever it stands for then.
        streamPath = given;
        openInTemporaryFolder(kind);
    }
    // A folder, a socket or a block device gets nothing.
}

// The auxiliary file in target's folder. An existing file's permission bits, and
// its owner and group where they can be set, go onto the auxiliary file before a
// byte is written; until then it is private to the process.
void atomicFile::openBeside(const std::string& target, auxiliaryKind kind,
                            const struct stat* existing) {
    // "out.html" lies in ".", "/out.html" in "/", "a/b/out.html" in "a/b".
    const std::size_t slash = target.rfind('/');
    const bool bare = slash == std::string::npos;
    folder = bare ? "." : slash == 0 ? "/" : target.substr(0, slash);
    name = bare ? target : target.substr(slash + 1);
    if (name.empty()) {
        return; // "folder/" names no file
    }
    replacing = existing != nullptr;
    folderFd = fileDescriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.isOpen() || !createIn(kind, existing ? 0600 : 0666) || existing == nullptr) {
        return;
    }
    // Only a privileged process may give the file away, and only a member of the
    // group may hand it to that group; otherwise it stays the process's own. The
    // owner goes first, since a change of owner clears the set-ID bits.
    if (fchown(fd.get(), existing->st_uid, existing->st_gid) != 0) {
        (void)fchown(fd.get(), static_cast<uid_t>(-1), existing->st_gid);
    }
    // A file system without permission bits refuses or ignores this; the file then
    // keeps 0600, which is never wider than the old one.
    (void)fchmod(fd.get(), existing->st_mode & 07777);
}

// The auxiliary file for a device or a pipe: unnamed in the temporary folder, or,
// where that is refused, named only for as long as it takes to unlink it.
void atomicFile::openInTemporaryFolder(auxiliaryKind kind) {
    std::error_code error;
    folder = std::filesystem::temp_directory_path(error).string();
    if (error) {
        return;
    }
    folderFd = fileDescriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.isOpen() || !createIn(kind, 0600) || unnamed) {
        return;
    }
    if (unlinkat(folderFd.get(), tempName.c_str(), 0) != 0) {
        discard();
        return;
    }
    tempName.clear();
}

// Creates the auxiliary file in folderFd: unnamed where allowed and asked for,
// else under a fresh name. False when neither could be made.
bool atomicFile::createIn(auxiliaryKind kind, mode_t mode) {
#ifdef O_TMPFILE
    if (kind == auxiliaryKind::unnamedWherePossible) {
        fd = fileDescriptor(openat(folderFd.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
        if (fd.isOpen()) {
            unnamed = true;
            // Held until the file has its final name; see removeLeftovers. Where
            // locks are not supported no sweep can take the lock either.
            (void)flock(fd.get(), LOCK_EX);
            return true;
        }
        // The file system refuses unnamed files: fall back to a named one.
    }
#else
    (void)kind; // without unnamed files every auxiliary file is named
#endif
    for (int k = 0; k < attempts; ++k) {
        tempName = auxiliaryName();
        fd = fileDescriptor(
            openat(folderFd.get(), tempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (!fd.isOpen() && errno != EEXIST) {
            break;
        }
        if (fd.isOpen() && claimNamed()) {
            return true;
        }
        // The name was taken, or another run's sweep removed the file before it
        // was locked: another name.
    }
    tempName.clear();
    return false;
}

// Locks the named auxiliary file just made; false (and the descriptor closed)
// when another run's removeLeftovers took it away before the lock was held.
bool atomicFile::claimNamed() {
    // Where locks are not supported no sweep can take the lock either.
    (void)flock(fd.get(), LOCK_EX);
    struct stat opened {};
    struct stat named {};
    if (fstat(fd.get(), &opened) == 0 &&
        fstatat(folderFd.get(), tempName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
        return true;
    }
    (void)fd.close(); // the descriptor of a file that is gone: nothing to report
    return false;
}

atomicFile::~atomicFile() {
    discard();
}

void atomicFile::discard() {
    (void)fd.close(); // the bytes are being thrown away, so a failing close changes nothing
    if (!tempName.empty()) {
        unlinkat(folderFd.get(), tempName.c_str(), 0);
        tempName.clear();
    }
}

bool atomicFile::put(std::string_view bytes) {
    if (!fd.isOpen()) {
        return false;
    }
    while (!bytes.empty()) {
        // A long run (one huge field) goes in steps, so that the disk starts on the
        // first part while the rest is still being copied.
        const ssize_t written =
            write(fd.get(), bytes.data(), std::min(bytes.size(), writebackStep));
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
    if (!streamPath.empty()) {
        return; // the bytes are read back at once and never kept on disk
    }
    while (writtenSize - handedToDisk >= writebackStep) {
        // Failure only loses the overlap; fsync in commit() still decides.
        (void)sync_file_range(fd.get(), static_cast<off_t>(handedToDisk), writebackStep,
                              SYNC_FILE_RANGE_WRITE);
        handedToDisk += writebackStep;
    }
#endif
}

bool atomicFile::commit() {
    if (!fd.isOpen()) {
        return false;
    }
    if (!streamPath.empty()) {
        return commitIntoStream();
    }
    if (fsync(fd.get()) != 0) {
        discard();
        return false;
    }
    // A new file takes its name in one step, with no moment in which it lies
    // under an auxiliary name; one that appeared meanwhile is replaced below.
    if (unnamed && !replacing && linkUnnamed(fd.get(), folderFd.get(), name)) {
        return finishCommit();
    }
    if (unnamed) {
        for (int k = 0; k < attempts && tempName.empty(); ++k) {
            const std::string candidate = auxiliaryName();
            if (linkUnnamed(fd.get(), folderFd.get(), candidate)) {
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
    // Renamed while still open and locked, so no other run takes it for a leftover.
    if (renameat(folderFd.get(), tempName.c_str(), folderFd.get(), name.c_str()) != 0) {
        discard();
        return false;
    }
    tempName.clear();
    return finishCommit();
}

// The document has its name: the folder is flushed and swept.
bool atomicFile::finishCommit() {
    // The bytes were flushed before the name was given, so a failing close has
    // nothing left to report.
    (void)fd.close();
    // A folder that cannot be flushed only makes the new name less durable across
    // a power loss, so its failure is not a failure here.
    fsync(folderFd.get());
    removeLeftovers(folderFd.get());
    return true;
}

// Copies the auxiliary file into the device or pipe, from its first byte on. A
// pipe is opened only now, so that its reader sees nothing of a run that fails,
// and the open waits for a reader as any writer's would.
bool atomicFile::commitIntoStream() {
    fileDescriptor out(open(streamPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!out.isOpen()) {
        discard();
        return false;
    }
    const auto block = std::make_unique_for_overwrite<char[]>(copyStep);
    bool copied = true;
    for (std::size_t offset = 0; copied && offset < writtenSize;) {
        const ssize_t got = pread(fd.get(), block.get(), std::min(copyStep, writtenSize - offset),
                                  static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        copied = got > 0 && writeAll(out.get(), {block.get(), static_cast<std::size_t>(got)});
        offset += got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    // A device may report a failed write only when it is closed.
    copied = out.close() && copied;
    discard();
    return copied;
}

} // namespace plindar_core
