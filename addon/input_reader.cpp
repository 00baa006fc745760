// Before and after a change: bench/run --sets typical-10,typical-100,pipe-field-1g
// Reading standard input a part at a time, checking each as it comes: the bytes
// that begin a character the part does not finish are moved to the front of the
// next one, so every part is checked whole and on its own.
#include "input_reader.h"

#include "file_state.h"
#include "utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace plindar_core {

namespace {

// The most a pipe may hold for a process without privileges, by default: a host
// that writes fast then waits on the add-on less often. Only a hint.
constexpr int pipeSize = 1 << 20;

} // namespace

inputReader::inputReader(int fd) : fd(fd), mapped(mappedInput::map(fd)) {
    if (mapped) {
        return;
    }
    buffer = std::make_unique_for_overwrite<char[]>(partSize);
    // A small file, or a large one that could not be mapped: it is checked as the
    // mapping is, and its bytes are counted against its size.
    struct stat status {};
    const off_t offset = lseek(fd, 0, SEEK_CUR);
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && offset >= 0) {
        readTaken = status;
        expected = static_cast<std::size_t>(std::max<off_t>(status.st_size - offset, 0));
    }
#ifdef F_SETPIPE_SZ
    // Refused for a descriptor that is no pipe, or above the system's limit: either
    // way the reads work the same.
    (void)fcntl(fd, F_SETPIPE_SZ, pipeSize);
#endif
}

std::optional<std::string_view> inputReader::nextBytes() {
    if (mapped) {
        const std::string_view file = mapped->bytes();
        const std::size_t from = mappedAt - kept;
        mappedAt = std::min(file.size(), mappedAt + partSize);
        return file.substr(from, mappedAt - from);
    }
    // The kept bytes (at most three) go to the front, the new ones after them.
    if (kept > 0) {
        std::memmove(buffer.get(), bytes.data() + bytes.size() - kept, kept);
    }
    for (;;) {
        const ssize_t got = read(fd, buffer.get() + kept, partSize - kept);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        received += static_cast<std::size_t>(got);
        return std::string_view(buffer.get(), kept + static_cast<std::size_t>(got));
    }
}

std::optional<std::string_view> inputReader::next() {
    while (!failed && !ended) {
        const std::optional<std::string_view> got = nextBytes();
        if (!got) {
            failed = true;
            break;
        }
        if (got->size() == kept) {
            // End of file: a character left unfinished is not UTF-8, and a file
            // that gave more or fewer bytes than it held was not read as one text.
            failed = kept > 0 || !unchanged() || (readTaken && received != expected);
            ended = !failed;
            break;
        }
        bytes = *got;
        kept = unfinishedTail(bytes);
        std::string_view text = bytes.substr(0, bytes.size() - kept);
        if (!isValidUtf8(text)) {
            failed = true;
            drainInput(fd);
            break;
        }
        if (!begun && !text.empty()) {
            text = dropByteOrderMark(text);
            begun = true;
        }
        if (!text.empty()) {
            return text;
        }
    }
    if (failed) {
        return std::nullopt;
    }
    return std::string_view{};
}

bool inputReader::readToEnd() {
    for (;;) {
        const std::optional<std::string_view> text = next();
        if (!text) {
            return false;
        }
        if (text->empty()) {
            return unchanged();
        }
    }
}

bool inputReader::unchanged() const {
    if (mapped) {
        return mapped->unchanged();
    }
    struct stat now {};
    return !readTaken || (fstat(fd, &now) == 0 && sameFileState(now, *readTaken));
}

void drainInput(int fd) {
    char block[1 << 16];
    for (;;) {
        const ssize_t got = read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return; // end of file, or nothing readable: either way nothing is left to take
        }
    }
}

} // namespace plindar_core
