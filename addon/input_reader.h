// Standard input as the input text, a part at a time: strict UTF-8 checked across
// the parts' edges, one leading byte-order mark dropped. A large regular file is
// taken in place; anything else, a pipe above all, is read through one buffer of
// fixed size, so that an input of any length needs no more memory. A regular
// file, taken in place or read, must stay as it was until the end: a file that is
// cut short, grows or is rewritten under the conversion is no one text.
#pragma once

#include "mapped_input.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/stat.h>

namespace plindar_core {

class inputReader {
public:
    // Bytes read at a time, the most a part of the text holds.
    static constexpr std::size_t partSize = std::size_t{256} << 10;

    // Takes fd from its offset on; nothing is read yet.
    explicit inputReader(int fd);

    // The next part of the text, whole characters only, never empty; an empty view
    // once all of it has been given. std::nullopt when a read fails, when the bytes
    // are not strict UTF-8 (the rest of the input is then read and dropped, so that
    // whoever writes into a pipe is not cut off), or at the end when a regular file
    // has changed (see unchanged()) or gave other than all of its bytes from the
    // offset it was taken at; every later call then gives std::nullopt.
    std::optional<std::string_view> next();

    // Takes and checks the rest of the text; false when next() gave, or would have
    // given, std::nullopt, or the file has changed since.
    bool readToEnd();

    // False when a regular file on fd has changed since it was taken: its size,
    // modification or change time moved, or (taken in place) it was cut short under
    // the mapping (see mappedInput::unchanged). Always true for a pipe.
    bool unchanged() const;

private:
    // The next bytes: the kept bytes, then what follows them; as many as the kept
    // bytes alone at end of file; std::nullopt when a read fails.
    std::optional<std::string_view> nextBytes();

    int fd;
    std::optional<mappedInput> mapped;
    std::optional<struct stat> readTaken; // a regular file that is read: as it was taken
    std::size_t expected = 0;             // read: the bytes it held from its offset on
    std::size_t received = 0;             // read: the bytes the reads gave
    std::size_t mappedAt = 0;             // mapped: how much of the file has been handed out
    std::unique_ptr<char[]> buffer;
    std::string_view bytes; // what nextBytes gave last
    std::size_t kept = 0;   // the end of bytes that begins a character the next bytes finish
    bool begun = false;     // the first character has been given (a byte-order mark is no more)
    bool failed = false;
    bool ended = false;
};

// Reads fd to its end and forgets what it reads, so that a host writing into a
// pipe is not cut off; it stops early only when nothing more can be read.
void drainInput(int fd);

} // namespace plindar_core
