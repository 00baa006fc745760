// A batch of staged copies: one flush per file system, then the renames,
// then one flush per folder.
#include "copy_batch.h"
#include <cstdio>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#ifdef Q_OS_LINUX
#include <sys/utsname.h>
#endif

namespace {

// The file system and the inode of an open file or folder; nothing when it
// cannot be told.
std::pair<dev_t, ino_t> identity(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        return {0, 0};
    }
    return {status.st_dev, status.st_ino};
}

} // namespace

batchFlush systemBatchFlush() {
#ifdef Q_OS_LINUX
    // Before 5.8 syncfs said nothing of a failed write, so only an fsync of
    // each copy could tell.
    static const batchFlush how = [] {
        struct utsname system {};
        int major = 0;
        int minor = 0;
        const bool reports = uname(&system) == 0 &&
                             std::sscanf(system.release, "%d.%d", &major, &minor) == 2 &&
                             (major > 5 || (major == 5 && minor >= 8));
        return reports ? batchFlush::fileSystems : batchFlush::eachCopy;
    }();
    return how;
#else
    return batchFlush::eachCopy;
#endif
}

copyBatch::~copyBatch() = default;

void copyBatch::add(std::unique_ptr<stagedCopy> copy, const QString& target, bool folderInWay,
                    const void* key) {
    heldBytes += copy->size();
    entries.push_back({std::move(copy), target, folderInWay, key, false});
}

void copyBatch::flushEntries() {
    [[maybe_unused]] const bool wholeFileSystems = how == batchFlush::fileSystems;
    std::set<dev_t> synced;
    std::set<dev_t> unsynced;
    for (entry& each : entries) {
        const dev_t device = identity(each.copy->folderDescriptor()).first;
#ifdef Q_OS_LINUX
        if (wholeFileSystems && !unsynced.count(device) && !synced.count(device)) {
            // The folder was opened before the copy's first byte, and so
            // before every later copy's on that file system: a failed write
            // of any of them shows here. It may be another program's too;
            // then each copy is flushed on its own below.
            (syncfs(each.copy->folderDescriptor()) == 0 ? synced : unsynced).insert(device);
        }
#endif
        each.flushed = synced.count(device) || each.copy->flush();
    }
}

void copyBatch::commit(
    const std::function<bool(const QString& path, QString* reason)>& moveToTrash) {
    results.clear();
    flushEntries();
    std::set<std::pair<dev_t, ino_t>> flushedFolders;
    std::vector<int> folders;
    for (entry& each : entries) {
        result got;
        if (!each.flushed) {
            got.reason = each.copy->errorText();
        } else if (each.folderInWay && !moveToTrash(each.target, &got.reason)) {
            got.outcome = batchOutcome::notTrashed;
        } else if (each.folderInWay ? each.copy->takeEmptyPlace(false)
                                    : each.copy->replaceTarget(false)) {
            got.outcome = batchOutcome::placed;
            const int folder = each.copy->folderDescriptor();
            if (flushedFolders.insert(identity(folder)).second) {
                folders.push_back(folder);
            }
        } else {
            got.reason = each.copy->errorText();
        }
        results.emplace_back(each.key, got);
    }
    // The copies are in place; a folder that cannot be flushed only makes a
    // rename less sure to outlast a power cut, so it is no failure here.
    for (const int folder : folders) {
        fsync(folder);
    }
    entries.clear();
    heldBytes = 0;
}

copyBatch::result copyBatch::outcome(const void* key) const {
    for (const auto& [known, got] : results) {
        if (known == key) {
            return got;
        }
    }
    return {};
}
