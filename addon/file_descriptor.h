// The owner of one file descriptor: closed once, when its owner goes or says so.
#pragma once

#include <unistd.h>
#include <utility>

namespace plindar_core {

// Holds a descriptor of the system's calls, or none (-1). Movable, not copyable,
// so that every descriptor has exactly one owner and is closed exactly once.
class fileDescriptor {
public:
    fileDescriptor() = default;
    // Takes fd over; a negative fd (a failed open's result) is none.
    explicit fileDescriptor(int fd) : fd(fd < 0 ? -1 : fd) {}
    ~fileDescriptor() { (void)close(); } // a late close has nobody left to tell
    fileDescriptor(fileDescriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    fileDescriptor& operator=(fileDescriptor&& other) noexcept {
        if (this != &other) {
            (void)close(); // the descriptor replaced is given up, as the destructor would
            fd = std::exchange(other.fd, -1);
        }
        return *this;
    }
    fileDescriptor(const fileDescriptor&) = delete;
    fileDescriptor& operator=(const fileDescriptor&) = delete;

    int get() const { return fd; }
    bool isOpen() const { return fd >= 0; }

    // Closes the descriptor now, if there is one; false when the system's close
    // reports an error (a device or a network file system may report a failed
    // write only then). The descriptor is gone either way.
    bool close() {
        if (fd < 0) {
            return true;
        }
        return ::close(std::exchange(fd, -1)) == 0;
    }

    // Gives the descriptor up without closing it, to an owner that closes it
    // (fdopendir, say); -1 when there was none.
    int release() { return std::exchange(fd, -1); }

private:
    int fd = -1;
};

} // namespace plindar_core
