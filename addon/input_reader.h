// Reading all of standard input into one exactly held block of memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace plindar_core {

// Owns the bytes read; movable, not copyable.
class inputBuffer {
public:
    inputBuffer() = default;
    inputBuffer(char* data, std::size_t size) : data(data), size(size) {}
    inputBuffer(inputBuffer&& other) noexcept;
    inputBuffer& operator=(inputBuffer&& other) noexcept;
    ~inputBuffer();

    std::string_view bytes() const { return {data, size}; }

private:
    char* data = nullptr;
    std::size_t size = 0;
};

// Reads fd until end of file: a regular file into a block of its size, a pipe into
// a block grown in place. std::nullopt when a read fails or memory runs out.
std::optional<inputBuffer> readAll(int fd);

} // namespace plindar_core
