// Before and after a change: bench/run --sets typical-10,tiny-fields,unclosed-quote,blank-lines
// The cut's view of the text: 64 bytes at a time, one bit a byte, where the
// quote characters and the separators stand, and which bytes lie inside quotes.
// Inline, so that the walk over the blocks keeps its masks in registers.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
// PLINDAR_PORTABLE_BLOCKS takes the word-at-a-time path, the one processors
// without SSE2 (ARM among them) run, so that an x86 build can test it too.
#if defined(__SSE2__) && !defined(PLINDAR_PORTABLE_BLOCKS)
#define PLINDAR_SSE2_BLOCKS
#include <emmintrin.h>
#endif

namespace plindar_core::basicFunc::detail {

// Bits, one per byte of a block of up to 64 bytes (lowest byte first), set where
// the byte is a quote character, the byte first, or the byte second.
struct blockMasks {
    std::uint64_t quotes = 0;
    std::uint64_t first = 0;
    std::uint64_t second = 0;
};

#if defined(PLINDAR_SSE2_BLOCKS)
// Every x86-64 processor has SSE2: sixteen comparisons in one instruction. The
// four quarters are written out, as compilers do not unroll this at -O2.
inline std::uint64_t matchingBytes(__m128i a, __m128i b, __m128i c, __m128i d, char pattern) {
    const __m128i wanted = _mm_set1_epi8(pattern);
    const auto bits = [&wanted](__m128i bytes) {
        return std::uint64_t{std::uint16_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)))};
    };
    return bits(a) | bits(b) << 16 | bits(c) << 32 | bits(d) << 48;
}

inline blockMasks wholeBlockMasks(const char* from, char first, char second) {
    const auto load = [from](int k) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * k));
    };
    const __m128i a = load(0), b = load(1), c = load(2), d = load(3);
    return {matchingBytes(a, b, c, d, '"'), matchingBytes(a, b, c, d, first),
            matchingBytes(a, b, c, d, second)};
}
#else
// Eight bits, one per byte of word (lowest byte first): set where the byte equals
// pattern. high holds 0x80 in each byte that matches; shifted down, a match in
// byte k is bit 8k, and the multiply gathers these into the top byte: the
// constant's byte 7 - k (0x80 >> (7 - k), that is 2^(56 - 7k) where it stands)
// moves bit 8k to bit 56 + k. Every other product of the two lands on a bit of
// its own, below bit 56 or past bit 63, so nothing carries into the top byte.
// Worked example, matches in bytes 1 and 3:
//   high >> 7                        = 0x0000000001000100   bits 8 and 24
//   bit 8 times byte 6 (0x02, 2^49)  = bit 57
//   bit 24 times byte 4 (0x08, 2^35) = bit 59
//   the product >> 56                = 0x0A                 bits 1 and 3
inline std::uint64_t matchingBytes(std::uint64_t word, char pattern) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t lowSeven = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t t = word ^ (ones * static_cast<unsigned char>(pattern));
    const std::uint64_t high = ~(((t & lowSeven) + lowSeven) | t | lowSeven); // 0x80 where t is 0
    return ((high >> 7) * 0x0102040810204080ULL) >> 56;
}

inline blockMasks wholeBlockMasks(const char* from, char first, char second) {
    blockMasks masks;
    for (int k = 0; k < 8; ++k) {
        std::uint64_t word;
        std::memcpy(&word, from + 8 * k, sizeof word);
        masks.quotes |= matchingBytes(word, '"') << (8 * k);
        masks.first |= matchingBytes(word, first) << (8 * k);
        masks.second |= matchingBytes(word, second) << (8 * k);
    }
    return masks;
}
#endif

// The masks of the length (at most 64) bytes at from; a short last block is read
// through a copy, so that no byte past the text is touched.
inline blockMasks readBlock(const char* from, std::size_t length, char first, char second) {
    if (length == 64) {
        return wholeBlockMasks(from, first, second);
    }
    char padded[64] = {};
    std::memcpy(padded, from, length);
    blockMasks masks = wholeBlockMasks(padded, first, second);
    // The padding is NUL, which a NUL separator would match.
    const std::uint64_t inside = (std::uint64_t{1} << length) - 1;
    masks.quotes &= inside;
    masks.first &= inside;
    masks.second &= inside;
    return masks;
}

// Bit i set when an odd number of bits at or below i are set in x.
inline std::uint64_t prefixParity(std::uint64_t x) {
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

// The bytes of a block that lie inside quotes, given its quote characters and
// whether the text before it holds an odd number of them (all bits set when it
// does, none when not); odd is updated for the text after the block.
inline std::uint64_t quotedBytes(std::uint64_t quotes, std::uint64_t& odd) {
    const std::uint64_t quoted = prefixParity(quotes) ^ odd;
    odd = std::uint64_t{0} - (quoted >> 63);
    return quoted;
}

// The commas and line feeds outside quotes among the 64 bytes at from (length
// bytes of them, when fewer are left), one bit a byte, lowest byte first, and the
// line feeds among them; odd as for quotedBytes.
struct fieldCuts {
    std::uint64_t all = 0;
    std::uint64_t lineFeeds = 0;
};
inline fieldCuts fieldCutsOfBlock(const char* from, std::size_t length, std::uint64_t& odd) {
    const blockMasks masks = readBlock(from, length, ',', '\n');
    const std::uint64_t outside = ~quotedBytes(masks.quotes, odd);
    return {(masks.first | masks.second) & outside, masks.second & outside};
}

} // namespace plindar_core::basicFunc::detail
