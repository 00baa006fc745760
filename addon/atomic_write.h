// The atomic write of the output file.
//
// The document goes into an auxiliary file in the output's own folder. On Linux
// that file is created unnamed (O_TMPFILE), so a run that is killed leaves
// nothing behind; where that is refused, or elsewhere, it is a named file
// ".plnd" plus six random characters (short, so an output name of 255 bytes
// still fits beside it). commit() flushes it to disk, gives it a name if it has
// none, renames it over the path and flushes the folder. On any failure, and when
// the object goes away uncommitted, the auxiliary file is removed and a file
// already at the path stays as it was. New files get 0666 less the umask.
#pragma once

#include "byte_sink.h"

#include <string>
#include <string_view>

namespace plindar_core {

// Whether the auxiliary file may be unnamed; namedOnly is the fallback's path,
// chosen directly so that it can be exercised where unnamed files work.
enum class auxiliaryKind { unnamedWherePossible, namedOnly };

class atomicFile : public byteSink {
public:
    // Creates the auxiliary file beside path; isOpen() is false when that failed.
    explicit atomicFile(std::string_view path,
                        auxiliaryKind kind = auxiliaryKind::unnamedWherePossible);
    ~atomicFile() override;
    atomicFile(const atomicFile&) = delete;
    atomicFile& operator=(const atomicFile&) = delete;

    bool isOpen() const { return fd >= 0; }

    // Writes the bytes whole; false (and the auxiliary file is discarded) on any failure.
    bool put(std::string_view bytes) override;

    // Makes the written bytes the file at path; false when anything failed, in which
    // case no auxiliary file is left and path is unchanged.
    bool commit();

private:
    void discard();
    void startWriteback();

    std::string folder;   // the output's folder, "." for a bare name
    std::string name;     // the output's name inside folder
    std::string tempName; // the auxiliary file's name once it has one
    int folderFd = -1;
    int fd = -1;
    bool unnamed = false;
    std::size_t writtenSize = 0;  // bytes in the auxiliary file
    std::size_t handedToDisk = 0; // bytes whose writeback has been started
};

} // namespace plindar_core
