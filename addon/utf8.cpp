// Before and after a change: bench/run --sets typical-10,japanese-10
// Strict UTF-8 check and the byte-order mark. The check is simdjson's validator:
// it reads 64 bytes at a time with the widest vector instructions the processor
// has (chosen when the program runs), Japanese text as fast as ASCII.
#include "utf8.h"

#include <simdjson.h>

namespace plindar_core {

bool isValidUtf8(std::string_view bytes) {
    return simdjson::validate_utf8(bytes.data(), bytes.size());
}

std::size_t unfinishedTail(std::string_view bytes) {
    // A character is at most four bytes long, so its first byte stands at most three
    // bytes before the end when the end cuts it.
    for (std::size_t k = 1; k <= 3 && k <= bytes.size(); ++k) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - k]);
        if ((byte & 0xC0) == 0x80) {
            continue; // a continuation byte: the character began earlier
        }
        return sequenceLength(byte) > k ? k : 0;
    }
    return 0;
}

std::string_view dropByteOrderMark(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    return text;
}

} // namespace plindar_core
