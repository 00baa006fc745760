// The write of the output file, by what the output path names.
//
// - Nothing yet: a new file, 0666 less the umask.
// - A regular file: replaced atomically. The new file takes what protects the
//   old one (see keepProtection): its owner and group where the process may set
//   them, its read, write and execute bits without the set-ID bits, and its
//   extended attributes with its access control list, so a new document never
//   widens who can read it. A hard link is split: the path gets the new file,
//   the other names keep the old one.
// - A symbolic link, or a chain of them, to a regular file: that final target
//   is replaced as above, in its own folder, and the links stay links. A link
//   to nothing is left as it is and gets nothing.
// - A character device or a named pipe, directly or through links: never
//   replaced; the whole document is written into it, in order, at commit(), if
//   the path then still leads to the same device or pipe.
// - Anything else (a folder, a socket, a block device): nothing.
//
// The document goes into an auxiliary file first. For a regular file it lies in
// that file's folder, which is opened only to reach it (so a folder that may be
// written but not read works); on Linux it is created unnamed (O_TMPFILE), so a
// run that is killed leaves nothing behind; where that is refused, or elsewhere,
// it is named as auxiliaryName makes names (".plindar-partial-" and 24 random
// characters). commit() flushes it to disk; an unnamed file for a new path then
// takes the path's name directly, otherwise it gets an auxiliary name and is
// renamed over the path; then the folder is flushed. A run killed in the instant
// between those two steps (or, where files cannot be unnamed, at any moment)
// leaves its named auxiliary file; every run holds a lock on its own until it is
// renamed, and each commit removes, from its folder, the leftovers that no
// process holds (see removeLeftovers). For a device or a pipe the auxiliary file
// lies in the temporary folder, TMPDIR or else /tmp, since a device's own
// folder, such as /dev, may refuse one; it is unnamed from the start, so it
// holds a document of any size outside memory and leaves nothing behind. On any
// failure, and when the object goes away uncommitted, the auxiliary file is
// removed and whatever is at the path stays as it was.
#pragma once

#include "byte_sink.h"
#include "file_descriptor.h"

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace plindar_core {

// Whether the auxiliary file may be unnamed; namedOnly is the fallback's path,
// chosen directly so that it can be exercised where unnamed files work.
enum class auxiliaryKind { unnamedWherePossible, namedOnly };

class atomicFile : public byteSink {
public:
    // Looks at what path names and creates the auxiliary file for it; isOpen() is
    // false when that failed or when the path is of a kind that gets nothing.
    explicit atomicFile(std::string_view path,
                        auxiliaryKind kind = auxiliaryKind::unnamedWherePossible);
    ~atomicFile() override;
    atomicFile(const atomicFile&) = delete;
    atomicFile& operator=(const atomicFile&) = delete;

    bool isOpen() const { return fd.isOpen(); }

    // Writes the bytes whole; false (and the auxiliary file is discarded) on any failure.
    bool put(std::string_view bytes) override;

    // Makes the written bytes the file at path, or writes them into the device or
    // pipe that path names; false when anything failed, in which case no auxiliary
    // file is left and a file at path is unchanged (a device or pipe may have taken
    // the first part of the bytes).
    bool commit();

private:
    void openBeside(const std::string& target, auxiliaryKind kind, const struct stat* existing);
    void openInTemporaryFolder(auxiliaryKind kind);
    bool createIn(auxiliaryKind kind, mode_t mode);
    bool claimNamed();
    bool finishCommit();
    bool commitIntoStream();
    fileDescriptor openStream() const;
    void discard();
    void startWriteback();

    std::string folder;        // the auxiliary file's folder, "." for a bare name
    std::string name;          // the output's name inside folder
    std::string tempName;      // the auxiliary file's name once it has one
    std::string streamPath;    // the device or pipe the bytes go into, if that is what path names
    struct stat streamSeen {}; // what streamPath led to at the start
    fileDescriptor folderFd;
    fileDescriptor fd; // the auxiliary file
    bool unnamed = false;
    bool replacing = false;       // a regular file is at the path (or at its links' end)
    std::size_t writtenSize = 0;  // bytes in the auxiliary file
    std::size_t handedToDisk = 0; // bytes whose writeback has been started
};

} // namespace plindar_core
