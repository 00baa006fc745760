// Before and after a change: bench/run --sets typical-100,big-field
// The output file's write: what the path names decides where the auxiliary file
// goes; a file is renamed over only once it is whole and on disk, a device or a
// pipe written into only once the document is whole, and only if the path still
// leads to the one that was looked at.
#include "atomic_write.h"

#include "file_protection.h"
#include "file_state.h"
#include "leftover_sweep.h"
#include "write_all.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plindar_core {

namespace {

constexpr int attempts = 100;
constexpr std::size_t writebackStep = std::size_t{8} << 20;
constexpr std::size_t copyStep = std::size_t{1} << 20;

// Folders are opened only to reach what lies in them, which a folder that may be
// written and searched but not read (a drop box, mode 0733) allows too.
#ifdef O_PATH
constexpr int reachOnly = O_PATH;
#elif defined(O_SEARCH)
constexpr int reachOnly = O_SEARCH;
#else
constexpr int reachOnly = O_RDONLY;
#endif

fileDescriptor openFolder(const std::string& path) {
    return fileDescriptor(open(path.c_str(), reachOnly | O_DIRECTORY | O_CLOEXEC));
}

// Flushes the folder's names to disk. A folder that may not be read cannot be
// opened for that; its new name is then only less durable across a power loss.
void flushFolder(int folderFd) {
    const fileDescriptor readable(openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (readable.isOpen()) {
        (void)fsync(readable.get()); // as above: a durability hint, not the document's fate
    }
}

// Where the held copy for a device or a pipe may go, in this order: TMPDIR when
// it names a folder by an absolute path, then /tmp; an empty or relative TMPDIR
// is passed over, as is one in which no file can be made.
std::vector<std::string> temporaryFolders() {
    std::vector<std::string> folders;
    if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir != nullptr && tmpdir[0] == '/') {
        folders.emplace_back(tmpdir);
    }
    folders.emplace_back("/tmp");
    return folders;
}

// Whether a and b are the same device or pipe: the same kind, inode and device number.
bool sameStream(const struct stat& a, const struct stat& b) {
    return (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT) && sameFile(a, b) &&
           (!S_ISCHR(a.st_mode) || a.st_rdev == b.st_rdev);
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
        // Looked up again by the given path at commit(), so that a link such as
        // /dev/stdout reaches whatever it stands for; written into only if that is
        // still this device or pipe.
        streamPath = given;
        streamSeen = status;
        openInTemporaryFolder(kind);
    }
    // A folder, a socket or a block device gets nothing.
}

// The auxiliary file in target's folder. What protects an existing file goes
// onto the auxiliary file before a byte is written; until then it is private to
// the process.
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
    folderFd = openFolder(folder);
    if (!folderFd.isOpen() || !createIn(kind, existing ? 0600 : 0666) || existing == nullptr) {
        return;
    }
    // Where the old file's protection cannot be carried over whole, the new file
    // is left narrower than the old one, never wider: nothing more to do here.
    (void)keepProtection(fd.get(), folderFd.get(), name, *existing);
}

// The auxiliary file for a device or a pipe: unnamed in the temporary folder, or,
// where that is refused, named only for as long as it takes to unlink it.
void atomicFile::openInTemporaryFolder(auxiliaryKind kind) {
    for (const std::string& candidate : temporaryFolders()) {
        folder = candidate;
        folderFd = openFolder(candidate);
        if (folderFd.isOpen() && createIn(kind, 0600)) {
            break;
        }
    }
    if (!fd.isOpen() || unnamed) {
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
        sameFile(named, opened)) {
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
    struct stat document {};
    const bool seen = fstat(fd.get(), &document) == 0;
    // The bytes were flushed before the name was given, so a failing close has
    // nothing left to report.
    (void)fd.close();
    flushFolder(folderFd.get());
    if (seen) {
        removeLeftovers(folderFd.get(), name, document);
    }
    return true;
}

// The device or pipe that streamPath leads to now, opened for writing, when it is
// the one seen at the start; none when it is not (the path was given to a file
// meanwhile, say) or cannot be opened.
fileDescriptor atomicFile::openStream() const {
#ifdef O_PATH
    // Pinned first, which opens nothing, and opened for writing through the pin
    // only once it is known to be the one seen, so that neither a link nor a name
    // can lead the bytes elsewhere in between. Without /proc, by name as below.
    const fileDescriptor pin(open(streamPath.c_str(), O_PATH | O_CLOEXEC));
    struct stat pinned {};
    if (!pin.isOpen() || fstat(pin.get(), &pinned) != 0 || !sameStream(pinned, streamSeen)) {
        return fileDescriptor();
    }
    const std::string throughPin = "/proc/self/fd/" + std::to_string(pin.get());
    fileDescriptor out(open(throughPin.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!out.isOpen() && errno == ENOENT) {
        out = fileDescriptor(open(streamPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    }
#else
    // An open for writing alone changes no file (there is no O_TRUNC); nothing is
    // written unless it is the one seen.
    fileDescriptor out(open(streamPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
#endif
    struct stat opened {};
    if (!out.isOpen() || fstat(out.get(), &opened) != 0 || !sameStream(opened, streamSeen)) {
        return fileDescriptor();
    }
    return out;
}

// Copies the auxiliary file into the device or pipe, from its first byte on. A
// pipe is opened only now, so that its reader sees nothing of a run that fails,
// and the open waits for a reader as any writer's would.
bool atomicFile::commitIntoStream() {
    fileDescriptor out = openStream();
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
