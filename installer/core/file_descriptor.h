// One owner for a file descriptor of the system's own calls.
#pragma once
#include <unistd.h>
#include <utility>

// Closes its descriptor when it goes; -1 means none. Movable, not copyable.
class fileDescriptor {
public:
    fileDescriptor() = default;
    explicit fileDescriptor(int fd) : fd(fd) {}
    ~fileDescriptor() { reset(); }
    fileDescriptor(fileDescriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    fileDescriptor& operator=(fileDescriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd = std::exchange(other.fd, -1);
        }
        return *this;
    }
    fileDescriptor(const fileDescriptor&) = delete;
    fileDescriptor& operator=(const fileDescriptor&) = delete;

    int get() const { return fd; }
    // Gives the descriptor up without closing it: another owner has it now.
    int release() { return std::exchange(fd, -1); }
    bool isOpen() const { return fd >= 0; }
    // Closes now; the result of close, so that a write's last error is not lost.
    int reset() {
        const int result = fd >= 0 ? ::close(fd) : 0;
        fd = -1;
        return result;
    }

private:
    int fd = -1;
};
