// Before and after a change: bench/run --sets typical-100
// Mapping standard input in place, with the SIGBUS guard that keeps a file cut
// short under the mapping from ending the process.
#include "mapped_input.h"

#include "file_state.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace plindar_core {

namespace {

// The one guarded mapping of the process, as the handler sees it. A conversion
// maps at most one file, so one slot is enough; a second mapping is refused.
std::atomic<std::uintptr_t> guardedFrom{0};
std::atomic<std::uintptr_t> guardedTo{0};
std::uintptr_t guardedPage = 4096;
volatile std::sig_atomic_t guardedFileCut = 0;
struct sigaction actionBefore {};

extern "C" void onBusError(int signal, siginfo_t* info, void*) {
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    const std::uintptr_t from = guardedFrom.load(std::memory_order_relaxed);
    const std::uintptr_t to = guardedTo.load(std::memory_order_relaxed);
    // A file cut short shows as BUS_ADRERR at an address inside the mapping.
    if (info->si_code == BUS_ADRERR && from != 0 && at >= from && at < to) {
        // Zeros over the rest of the mapping, so the read that faulted is retried
        // and every later one finds bytes. mmap is a plain system call here, safe in
        // a handler although POSIX does not list it.
        const std::uintptr_t page = at & ~(guardedPage - 1);
        if (mmap(reinterpret_cast<void*>(page), to - page, PROT_READ,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            guardedFileCut = 1;
            return;
        }
    }
    // Not a fault of the guarded file: let it end the process as it would have.
    sigaction(signal, &actionBefore, nullptr);
    raise(signal);
}

bool startGuard(void* base, std::size_t length, std::uintptr_t page) {
    std::uintptr_t none = 0;
    const auto from = reinterpret_cast<std::uintptr_t>(base);
    if (!guardedFrom.compare_exchange_strong(none, from)) {
        return false;
    }
    guardedTo.store(from + length);
    guardedPage = page;
    guardedFileCut = 0;
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGBUS, &action, &actionBefore) != 0) {
        guardedFrom.store(0);
        return false;
    }
    return true;
}

void endGuard() {
    sigaction(SIGBUS, &actionBefore, nullptr);
    guardedTo.store(0);
    guardedFrom.store(0);
}

} // namespace

std::optional<mappedInput> mappedInput::map(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    const off_t offset = lseek(fd, 0, SEEK_CUR);
    if (offset < 0 || status.st_size - offset < static_cast<off_t>(minimumSize)) {
        return std::nullopt;
    }
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) {
        return std::nullopt;
    }
    const off_t pageStart = offset - offset % pageSize;
    const auto length = static_cast<std::size_t>(status.st_size - pageStart);
    void* base = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, pageStart);
    if (base == MAP_FAILED) {
        return std::nullopt;
    }
    if (!startGuard(base, length, static_cast<std::uintptr_t>(pageSize))) {
        munmap(base, length);
        return std::nullopt;
    }
    if (lseek(fd, status.st_size, SEEK_SET) < 0) {
        endGuard();
        munmap(base, length);
        return std::nullopt;
    }
    const char* data = static_cast<const char*>(base) + (offset - pageStart);
    return mappedInput(fd, base, length, data, static_cast<std::size_t>(status.st_size - offset),
                       status);
}

mappedInput::mappedInput(int fd, void* base, std::size_t length, const char* data, std::size_t size,
                         const struct stat& taken)
    : fd(fd), base(base), length(length), data(data), size(size), taken(taken) {}

mappedInput::mappedInput(mappedInput&& other) noexcept
    : fd(std::exchange(other.fd, -1)), base(std::exchange(other.base, nullptr)),
      length(std::exchange(other.length, 0)), data(std::exchange(other.data, nullptr)),
      size(std::exchange(other.size, 0)), taken(other.taken) {}

mappedInput::~mappedInput() {
    if (base == nullptr) {
        return;
    }
    munmap(base, length); // fails only for a range that is not mapped, which this one is
    endGuard();
}

bool mappedInput::unchanged() const {
    if (guardedFileCut != 0) {
        return false;
    }
    struct stat now {};
    return fstat(fd, &now) == 0 && sameFileState(now, taken);
}

} // namespace plindar_core
