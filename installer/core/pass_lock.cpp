// The destination folder's lock.
#include "pass_lock.h"
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

// Takes a non-blocking exclusive flock on the folder's own descriptor, which moves into locked
// only on success; any other result leaves this object holding no lock.
passLock::result passLock::tryTake(const QString& folder) {
    release();
    fileDescriptor opened(
        open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened.isOpen()) {
        return result::noFolder;
    }
    while (flock(opened.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return result::busy;
        }
        // EINTR means a signal interrupted the call, so the loop tries again.
        if (errno != EINTR) {
            return result::noFolder; // a file system without such locks
        }
    }
    locked = std::move(opened);
    return result::taken;
}
