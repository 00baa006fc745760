// Strict UTF-8 check, one pass: blocks of 64 bytes checked at once where the
// processor allows and the block is plain, otherwise eight ASCII bytes at a time,
// plain three-byte sequences (most of Japanese text) in runs, and the table of
// well-formed byte sequences for everything else.
#include "utf8.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Checks from i, a character boundary, until a boundary at or past stop: the
// boundary where it stopped, or npos at the first sequence that is not well-formed.
std::size_t checkBytewise(const unsigned char* s, std::size_t i, std::size_t stop,
                          std::size_t size) {
    while (i < stop) {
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
            while (i < stop && size - i >= 3 && isPlainThree(s + i)) {
                i += 3;
            }
            continue;
        }
        const std::size_t length = sequenceLength(s, i, size);
        if (length == 0) {
            return std::string_view::npos;
        }
        i += length;
    }
    return i;
}

#if defined(__SSE2__)
// How many of the 64 bytes at s, which start at a character boundary, are known
// to be well-formed and to end at one: all 64 when the block is clean, up to its
// last lead byte when only that sequence runs on past the block, and 0 when the
// byte-wise check must look (a byte that never occurs in UTF-8, a lead E0, ED, F0
// or F4 with its narrower second byte, or a continuation byte out of place).
// Every x86-64 processor has SSE2; the comparisons are signed, so 80..BF are
// -128..-65, C2..DF -62..-33, E0..EF -32..-17 and F0..F4 -16..-12.
std::size_t cleanBlockPrefix(const unsigned char* s) {
    __m128i v[4];
    std::uint64_t high = 0;
    for (int k = 0; k < 4; ++k) {
        v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * k));
        high |= std::uint64_t{std::uint16_t(_mm_movemask_epi8(v[k]))} << (16 * k);
    }
    if (high == 0) {
        return 64; // all ASCII, the usual block of most text
    }
    const auto inRange = [](__m128i b, char above, char below) {
        return _mm_and_si128(_mm_cmpgt_epi8(b, _mm_set1_epi8(above)),
                             _mm_cmplt_epi8(b, _mm_set1_epi8(below)));
    };
    const auto equal = [](__m128i b, unsigned char byte) {
        return _mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(byte)));
    };
    std::uint64_t cont = 0, lead2 = 0, lead3 = 0, lead4 = 0, narrow = 0;
    for (int k = 0; k < 4; ++k) {
        const auto bits = [k](__m128i m) {
            return std::uint64_t{std::uint16_t(_mm_movemask_epi8(m))} << (16 * k);
        };
        cont |= bits(_mm_cmplt_epi8(v[k], _mm_set1_epi8(-64)));
        lead2 |= bits(inRange(v[k], -63, -32));
        lead3 |= bits(inRange(v[k], -33, -16));
        lead4 |= bits(inRange(v[k], -17, -11));
        narrow |= bits(_mm_or_si128(_mm_or_si128(equal(v[k], 0xE0), equal(v[k], 0xED)),
                                    _mm_or_si128(equal(v[k], 0xF0), equal(v[k], 0xF4))));
    }
    const std::uint64_t leads = lead2 | lead3 | lead4;
    if ((high & ~(cont | leads)) != 0 || narrow != 0) {
        return 0;
    }
    // Each lead must be followed by exactly its continuation bytes, and no
    // continuation byte may stand anywhere else.
    const std::uint64_t expected =
        lead2 << 1 | lead3 << 1 | lead3 << 2 | lead4 << 1 | lead4 << 2 | lead4 << 3;
    if (expected != cont) {
        return 0;
    }
    const std::uint64_t runsOn = lead2 >> 63 | lead3 >> 62 | lead4 >> 61;
    if (runsOn == 0) {
        return 64;
    }
    return static_cast<std::size_t>(63 - std::countl_zero(leads));
}
#endif

} // namespace

bool isValidUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
#if defined(__SSE2__)
        if (size - i >= 64) {
            const std::size_t clean = cleanBlockPrefix(s + i);
            if (clean > 0) {
                i += clean;
                continue;
            }
        }
#endif
        i = checkBytewise(s, i, std::min(size, i + 64), size);
        if (i == std::string_view::npos) {
            return false;
        }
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
