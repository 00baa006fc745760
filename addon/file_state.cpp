// Comparing what fstat says about a file at two moments.
#include "file_state.h"

#include <ctime>

namespace plindar_core {

namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

bool sameFileState(const struct stat& a, const struct stat& b) {
#ifdef __APPLE__
    return a.st_size == b.st_size && sameTime(a.st_mtimespec, b.st_mtimespec) &&
           sameTime(a.st_ctimespec, b.st_ctimespec);
#else
    return a.st_size == b.st_size && sameTime(a.st_mtim, b.st_mtim) &&
           sameTime(a.st_ctim, b.st_ctim);
#endif
}

} // namespace plindar_core
