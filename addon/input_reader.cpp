// Before and after a change: bench/run --sets typical-10,typical-100
// Reading standard input whole, holding it once: a regular file into a block of
// exactly its size, a pipe into a block that realloc grows (in place, by
// remapping, for the large blocks where it matters).
#include "input_reader.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plindar_core {

namespace {

constexpr std::size_t firstBlock = std::size_t{64} << 10;

// Asks for huge pages for a large block, so that reading into it takes a handful
// of page faults instead of one for every 4 KiB. Only a hint: the read works the
// same without it.
void adviseHugePages(char* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t page = 4096;
    if (size < (std::size_t{2} << 20)) {
        return;
    }
    const auto from = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t start = (from + page - 1) & ~(page - 1);
    const std::uintptr_t end = (from + size) & ~(page - 1);
    // A refusal only costs the faults it would have saved.
    (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

} // namespace

inputBuffer::inputBuffer(inputBuffer&& other) noexcept
    : data(std::exchange(other.data, nullptr)), size(std::exchange(other.size, 0)),
      mapped(std::exchange(other.mapped, std::nullopt)) {}

inputBuffer::~inputBuffer() {
    std::free(data);
}

std::optional<inputBuffer> readAll(int fd) {
    if (std::optional<mappedInput> mapped = mappedInput::map(fd)) {
        return inputBuffer(std::move(*mapped));
    }
    // A regular file tells its size: read it into a block of that size (plus one
    // byte, so that end of file is seen without growing).
    std::size_t capacity = firstBlock;
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        const off_t offset = lseek(fd, 0, SEEK_CUR);
        if (offset >= 0 && status.st_size >= offset) {
            capacity = static_cast<std::size_t>(status.st_size - offset) + 1;
        }
    }
    char* data = static_cast<char*>(std::malloc(capacity));
    if (data == nullptr) {
        return std::nullopt;
    }
    adviseHugePages(data, capacity);
    std::size_t size = 0;
    for (;;) {
        if (size == capacity) {
            const std::size_t grown = capacity * 2;
            char* moved = static_cast<char*>(std::realloc(data, grown));
            if (moved == nullptr) {
                std::free(data);
                return std::nullopt;
            }
            data = moved;
            capacity = grown;
        }
        const ssize_t got = read(fd, data + size, capacity - size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            std::free(data);
            return std::nullopt;
        }
        if (got == 0) {
            return inputBuffer(data, size);
        }
        size += static_cast<std::size_t>(got);
    }
}

} // namespace plindar_core
