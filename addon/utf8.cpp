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

std::string_view dropByteOrderMark(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    return text;
}

} // namespace plindar_core
