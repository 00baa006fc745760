// What tells two files apart, and a file from itself at another moment.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace plindar_core {

// Whether the two are the same file: the same inode of the same file system.
inline bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the file seen as a and as b is unchanged in between: the same size and
// the same modification and change times. A change within one tick of the file
// system's clock after the earlier one can go unseen.
bool sameFileState(const struct stat& a, const struct stat& b);

} // namespace plindar_core
