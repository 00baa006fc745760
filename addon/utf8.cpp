// Strict UTF-8 check, one pass: eight ASCII bytes at a time, plain three-byte
// sequences (most of Japanese text) at once, and the table of
// well-formed byte sequences for everything else.
#include "utf8.h"

#include <cstdint>
#include <cstring>

namespace plindar_core {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed sequence at s[i] (whose first byte is not ASCII),
// or 0 when there is none.
std::size_t sequenceLength(const unsigned char* s, std::size_t i, std::size_t size) {
    const unsigned char lead = s[i];
    const std::size_t left = size - i;
    if (lead >= 0xC2 && lead <= 0xDF) {
        return left >= 2 && isContinuation(s[i + 1]) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3) {
            return 0;
        }
        // E0 needs A0..BF (no overlong form); ED needs 80..9F (no surrogate).
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        const bool ok = s[i + 1] >= low && s[i + 1] <= high && isContinuation(s[i + 2]);
        return ok ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4) {
            return 0;
        }
        // F0 needs 90..BF (no overlong form); F4 needs 80..8F (nothing above U+10FFFF).
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        const bool ok = s[i + 1] >= low && s[i + 1] <= high && isContinuation(s[i + 2]) &&
                        isContinuation(s[i + 3]);
        return ok ? 4 : 0;
    }
    return 0; // a continuation byte, C0, C1 or F5..FF
}

// Whether the three bytes at s are a sequence whose lead is E1..EC, EE or EF: a
// lead Ex, x neither 0 nor D, and two continuation bytes, tested together.
bool isPlainThree(const unsigned char* s) {
    const std::uint32_t word =
        std::uint32_t{s[0]} | std::uint32_t{s[1]} << 8 | std::uint32_t{s[2]} << 16;
    const unsigned low = s[0] & 0x0F;
    return (word & 0xC0C0F0) == 0x8080E0 && low != 0x0 && low != 0xD;
}

} // namespace

bool isValidUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        if (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, s + i, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char lead = s[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Most of Japanese text: kana, kanji and fullwidth forms are three bytes whose
        // lead is neither E0 nor ED, so any two continuation bytes complete them.
        const bool plainThree = (lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF;
        if (plainThree && size - i >= 3 && isContinuation(s[i + 1]) && isContinuation(s[i + 2])) {
            i += 3;
            // They come in runs: stay with them.
            while (size - i >= 3 && isPlainThree(s + i)) {
                i += 3;
            }
            continue;
        }
        const std::size_t length = sequenceLength(s, i, size);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string_view dropByteOrderMark(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    return text;
}

} // namespace plindar_core
