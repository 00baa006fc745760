// Copies made whole beside their places and put in place together, so that
// their flush to disk is paid once for the batch instead of once per copy.
#pragma once
#include "staged_copy.h"
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// What came of one copy of the batch once it was committed.
enum class batchOutcome {
    placed,     // the copy is in place
    failed,     // not flushed or not put in place; the reason is the system's
    notTrashed, // the folder in the way could not go to the Trash
};

// How a batch's copies go to disk: their file systems flushed whole, once
// each (syncfs), or each copy on its own (fsync), as where the system
// cannot tell a whole file system's failure.
enum class batchFlush { fileSystems, eachCopy };

// fileSystems where syncfs reports a failed write (Linux from 5.8 on),
// eachCopy elsewhere.
batchFlush systemBatchFlush();

// The batch holds each copy open and locked (stagedCopy), unnamed where the
// system allows, until commit: that flushes every copy's file system once
// (each copy on its own where the system cannot tell a whole file system's
// failure), then puts the copies in place in the order they came, then
// flushes each folder they went into once. So no copy takes its name before
// its bytes are on disk, and a kill at any moment leaves each place as it
// was or holding its whole new copy; a batch dropped without commit leaves
// nothing. Not for use from two threads at once.
class copyBatch {
public:
    explicit copyBatch(batchFlush how = systemBatchFlush()) : how(how) {}
    ~copyBatch();
    copyBatch(const copyBatch&) = delete;
    copyBatch& operator=(const copyBatch&) = delete;

    // Takes copy, whose copyFrom succeeded with copyFlush::withBatch, for
    // target; with folderInWay, the folder at target goes to the Trash once
    // the copy is on disk, and the copy takes the empty place. key names the
    // copy in outcome().
    void add(std::unique_ptr<stagedCopy> copy, const QString& target, bool folderInWay,
             const void* key);
    bool empty() const { return entries.empty(); }
    // The bytes of the copies taken since the last commit.
    long long bytes() const { return heldBytes; }

    // Flushes the copies, puts each in place (moving a folder in the way to
    // the Trash through moveToTrash, which gives the Trash's reason when it
    // refuses), flushes their folders and forgets them; outcome() tells
    // what came of each.
    void commit(const std::function<bool(const QString& path, QString* reason)>& moveToTrash);

    struct result {
        batchOutcome outcome = batchOutcome::failed;
        QString reason;
    };
    // What came of the copy added under key at the last commit; failed with
    // no reason for a key it does not know.
    result outcome(const void* key) const;

private:
    struct entry {
        std::unique_ptr<stagedCopy> copy;
        QString target;
        bool folderInWay = false;
        const void* key = nullptr;
        bool flushed = false;
    };
    void flushEntries();

    batchFlush how;
    std::vector<entry> entries;
    std::vector<std::pair<const void*, result>> results;
    long long heldBytes = 0;
};
