// Reading all of standard input into one exactly held block of memory, or taking
// a large regular file in place.
#pragma once

#include "mapped_input.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace plindar_core {

// Owns the bytes read; movable, not copyable.
class inputBuffer {
public:
    inputBuffer() = default;
    inputBuffer(char* data, std::size_t size) : data(data), size(size) {}
    inputBuffer(inputBuffer&& other) noexcept;
    inputBuffer& operator=(inputBuffer&& other) = delete;
    ~inputBuffer();

    explicit inputBuffer(mappedInput&& mapped) : mapped(std::move(mapped)) {}

    std::string_view bytes() const {
        return mapped ? mapped->bytes() : std::string_view{data, size};
    }
    // False when the bytes were taken in place and the file has changed since
    // (see mappedInput::unchanged); bytes that were read in never change.
    bool unchanged() const { return !mapped || mapped->unchanged(); }

private:
    char* data = nullptr;
    std::size_t size = 0;
    std::optional<mappedInput> mapped;
};

// Reads fd until end of file: a large regular file mapped in place, a smaller one
// (or one that cannot be mapped) into a block of its size, a pipe into a block
// grown in place. std::nullopt when a read fails or memory runs out.
std::optional<inputBuffer> readAll(int fd);

} // namespace plindar_core
