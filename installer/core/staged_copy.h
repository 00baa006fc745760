// The copy of one add-on file made beside the item it is to replace, whole
// and on disk before it takes that item's place.
#pragma once
#include "file_descriptor.h"
#include <QString>
#include <atomic>
#include <string>

// Whether the copy may be unnamed until it is whole; namedOnly is the
// fallback's path, chosen directly so that it can be exercised where unnamed
// files work.
enum class auxiliaryKind { unnamedWherePossible, namedOnly };

// When a copy's bytes are flushed to disk: at the end of copyFrom, or later
// with the other copies of its batch (copyBatch), once for them all; either
// way before it takes its place.
enum class copyFlush { alone, withBatch };

class copyBatch;

// How far one copy has gone, and whether it is to stop. The copying thread
// writes copied and total; any thread may read them, or set cancelled.
struct copyProgress {
    std::atomic<long long> copied{0};
    std::atomic<long long> total{0};
    // Makes the copy fail at its next step with "Operation canceled"; what
    // it replaces is then as it was.
    std::atomic<bool> cancelled{false};
    // The batch the copy joins, set by the one who hands it out: the copy is
    // then made whole beside its place and left in the batch, which flushes
    // it and puts it in place with the others (desktopServices). Null: the
    // copy is flushed and put in place on its own.
    copyBatch* batch = nullptr;
};

// On Linux the copy is an unnamed file (O_TMPFILE) in the target's folder,
// so that a pass killed during the copy leaves nothing; where that is
// refused, and elsewhere, it is a file with an auxiliary name
// (auxiliaryName). From the moment it exists until it has taken its place
// it is locked (flock) and open, which tells every sweep of leftovers that
// it is in flight. It gets a name only once its bytes, permissions and
// dates are flushed to disk (by itself, or by its batch: copyFlush), and
// takes the target's place in one rename, after which the folder is flushed
// too (by itself, or once for its batch). Every failure keeps the system's
// own reason ("No space left on device", "File too large"); a copy that
// does not take its place leaves no auxiliary file.
class stagedCopy {
public:
    // target is an absolute path; nothing happens before copyFrom.
    explicit stagedCopy(const QString& target,
                        auxiliaryKind kind = auxiliaryKind::unnamedWherePossible);
    ~stagedCopy();
    stagedCopy(const stagedCopy&) = delete;
    stagedCopy& operator=(const stagedCopy&) = delete;

    // Copies the regular file at source into the auxiliary file, with its
    // permissions and dates (and on macOS its creation date), and flushes
    // it to disk. False, with the reason in errorText(), when anything
    // fails or progress is cancelled, and with sourceChanged() (and no
    // reason) when the source changed while it was copied: its size or modification time at
    // the end differ from those at the start, or fewer or more bytes came
    // than it held; a named auxiliary file is then removed. progress, when
    // given, follows the bytes as they go over. With copyFlush::withBatch
    // nothing is flushed: flush (or the batch's flush of the whole file
    // system) must come before the copy takes its place.
    bool copyFrom(const QString& source, copyProgress* progress = nullptr,
                  copyFlush when = copyFlush::alone);
    // Flushes the copy's bytes, permissions and dates to disk. False with
    // the system's reason when that fails; no auxiliary file is left then.
    bool flush();
    // Renames the copy over target (a file, a symbolic link or nothing) and
    // flushes the folder unless its batch does (flushFolder false). False
    // with the reason when it fails; target is then as it was and no
    // auxiliary file is left.
    bool replaceTarget(bool flushFolder = true);
    // Renames the copy to target, where nothing is any more (the folder that
    // stood there has gone to the Trash), never over anything that has come
    // there meanwhile where the system can tell; then flushes the folder
    // unless its batch does. False with the reason when it fails; no
    // auxiliary file is left.
    bool takeEmptyPlace(bool flushFolder = true);

    // The open folder the copy lies in, once copyFrom has begun; -1 before.
    int folderDescriptor() const { return folder.get(); }
    // The bytes copied so far.
    long long size() const { return copiedBytes; }

    QString errorText() const { return failure; }
    // Whether copyFrom failed because the source changed under it.
    bool sourceChanged() const { return changed; }

private:
    bool fail(int error);
    bool fail(const QString& text);
    bool openAuxiliary();
    bool copyBytes(int source, long long size, copyProgress* progress);
    bool nameAuxiliary();
    bool renameInto(bool mayReplace, bool flushFolder);
    void discard();

    auxiliaryKind kind;
    QString target;
    std::string folderPath; // target's folder, as bytes
    std::string targetName; // target's name inside it
    std::string tempName;   // the auxiliary file's name once it has one
    fileDescriptor folder;
    fileDescriptor file;
    bool unnamed = false;
    bool changed = false;
    long long copiedBytes = 0;
    QString failure;
};
