// A large regular file on standard input, taken in place instead of copied.
//
// Reading copies every byte through the reader's buffer; mapping the file
// read-only copies none, which is no slower (bench/run --sets typical-100), and
// lets a file that changes under the conversion be told from one that does not.
// A mapped file that someone cuts short would end the process with SIGBUS at the
// first byte past its new end, and one that someone rewrites would change under
// the conversion. So while a mapping lives, a guard turns such a SIGBUS into
// pages of zeros and a mark, and unchanged() reports the mark, as it reports a
// file whose size or modification times have moved since it was mapped.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <sys/stat.h>

namespace plindar_core {

class mappedInput {
public:
    // Files smaller than this are read: mapping them saves nothing worth a guard.
    static constexpr std::size_t minimumSize = std::size_t{1} << 20;

    // Maps the rest of fd, from its offset to its end, and moves the offset to the
    // end as a read would. std::nullopt, with fd untouched, when fd is not a regular
    // file with at least minimumSize bytes left, cannot be mapped, or another
    // mapping is already guarded in this process.
    static std::optional<mappedInput> map(int fd);

    mappedInput(mappedInput&& other) noexcept;
    mappedInput& operator=(mappedInput&& other) = delete;
    mappedInput(const mappedInput&) = delete;
    mappedInput& operator=(const mappedInput&) = delete;
    ~mappedInput();

    std::string_view bytes() const { return {data, size}; }

    // False once the file was cut short under the mapping (the missing bytes read
    // as NUL) or its size, modification or change time differ from when it was
    // mapped. A change in the same clock tick as the file's previous change can go
    // unseen; a file being written while it is converted is not a supported input.
    bool unchanged() const;

private:
    mappedInput(int fd, void* base, std::size_t length, const char* data, std::size_t size,
                const struct stat& taken);

    int fd = -1;
    void* base = nullptr; // the whole mapping, from a page boundary
    std::size_t length = 0;
    const char* data = nullptr; // the bytes from the offset on
    std::size_t size = 0;
    struct stat taken {};
};

} // namespace plindar_core
