// The quote-parity cut, as one forward walk over the text.
//
// Joining only ever glues a piece to the pieces that follow it, so each element
// is the stretch of the text from the start of one piece to the end of the last
// piece joined onto it: the walk finds where that stretch ends and hands out a
// view, with no placeholders to remove afterwards. A genuine "dummy" is thereby
// kept, and the time is linear however the quotes fall.
#include "record_splitter.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plindar_core::basicFunc {

namespace {

bool isOpen(std::string_view piece) {
    return std::count(piece.begin(), piece.end(), '"') % 2 == 1;
}

#if !defined(__SSE2__)
constexpr std::uint64_t ones = 0x0101010101010101ULL;
constexpr std::uint64_t lowSeven = 0x7F7F7F7F7F7F7F7FULL;

// Eight bits, one per byte of word (lowest byte first): set where the byte equals
// the byte repeated in pattern.
unsigned matchingBytes(std::uint64_t word, std::uint64_t pattern) {
    const std::uint64_t t = word ^ pattern;
    const std::uint64_t high = ~(((t & lowSeven) + lowSeven) | t | lowSeven); // 0x80 where t is 0
    return static_cast<unsigned>(((high >> 7) * 0x0102040810204080ULL) >> 56);
}
#endif

// Bit i set when an odd number of bits at or below i are set in x.
std::uint64_t prefixParity(std::uint64_t x) {
    for (int shift = 1; shift < 64; shift *= 2) {
        x ^= x << shift;
    }
    return x;
}

// Bits, one per byte of a block of up to 64 bytes (lowest byte first), set where
// the byte is a quote character, the byte first, or the byte second.
struct blockMasks {
    std::uint64_t quotes = 0;
    std::uint64_t first = 0;
    std::uint64_t second = 0;
};

blockMasks readBlock(const char* from, std::size_t length, char first, char second) {
    unsigned char padded[64];
    if (length < 64) {
        std::memset(padded, 0, sizeof padded);
        std::memcpy(padded, from, length);
        from = reinterpret_cast<const char*>(padded);
    }
    blockMasks masks;
#if defined(__SSE2__)
    // Every x86-64 processor has SSE2: sixteen comparisons in one instruction.
    const __m128i quoteBytes = _mm_set1_epi8('"');
    const __m128i firstBytes = _mm_set1_epi8(first);
    const __m128i secondBytes = _mm_set1_epi8(second);
    for (int k = 0; k < 4; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * k));
        const auto mask = [&bytes, k](__m128i pattern) {
            const auto bits = std::uint16_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern)));
            return std::uint64_t{bits} << (16 * k);
        };
        masks.quotes |= mask(quoteBytes);
        masks.first |= mask(firstBytes);
        masks.second |= mask(secondBytes);
    }
#else
    const std::uint64_t quoteBytes = ones * static_cast<unsigned char>('"');
    const std::uint64_t firstBytes = ones * static_cast<unsigned char>(first);
    const std::uint64_t secondBytes = ones * static_cast<unsigned char>(second);
    for (int k = 0; k < 8; ++k) {
        std::uint64_t word;
        std::memcpy(&word, from + 8 * k, sizeof word);
        masks.quotes |= std::uint64_t{matchingBytes(word, quoteBytes)} << (8 * k);
        masks.first |= std::uint64_t{matchingBytes(word, firstBytes)} << (8 * k);
        masks.second |= std::uint64_t{matchingBytes(word, secondBytes)} << (8 * k);
    }
#endif
    if (length < 64) {
        // The padding is NUL, which a NUL separator would match.
        const std::uint64_t inside = (std::uint64_t{1} << length) - 1;
        masks.quotes &= inside;
        masks.first &= inside;
        masks.second &= inside;
    }
    return masks;
}

// The bytes of a block that lie inside quotes, given its quote characters and
// whether the text before it holds an odd number of them; odd is updated for the
// text after the block.
std::uint64_t quotedBytes(std::uint64_t quotes, bool& odd) {
    const std::uint64_t quoted = prefixParity(quotes) ^ (odd ? ~std::uint64_t{0} : 0);
    odd = (std::popcount(quotes) % 2 == 1) != odd;
    return quoted;
}

} // namespace

cutter::cutter(std::string_view text, std::string_view separator)
    : text(text), separator(separator) {}

// A cut at a one-byte separator falls exactly where the number of quote characters
// before it is even: an open piece makes the count odd, and the open piece that
// closes the stretch makes it even again. So the text is read in blocks of 64
// bytes, each giving a mask of its separators outside quotes.
void cutter::loadBlock() {
    const std::size_t length = std::min<std::size_t>(64, text.size() - scanned);
    const blockMasks masks = readBlock(text.data() + scanned, length, separator[0], separator[0]);
    // Every quote character is a cut when it is the separator, so no piece holds one.
    const std::uint64_t quotes = separator[0] == '"' ? 0 : masks.quotes;
    cuts = masks.first & ~quotedBytes(quotes, oddQuotes);
    blockStart = scanned;
    scanned += length;
}

bool cutter::next(std::string_view& element) {
    if (done) {
        return false;
    }
    if (separator.empty()) {
        element = text;
        done = true;
        return true;
    }
    const std::size_t start = position;
    if (separator.size() == 1) {
        while (cuts == 0) {
            if (scanned == text.size()) {
                element = text.substr(start);
                done = true;
                return true;
            }
            loadBlock();
        }
        const std::size_t end = blockStart + static_cast<std::size_t>(std::countr_zero(cuts));
        cuts &= cuts - 1;
        element = text.substr(start, end - start);
        position = end + 1;
        return true;
    }
    bool joining = false; // inside a stretch that an open piece began
    for (;;) {
        const std::size_t end = text.find(separator, position);
        const std::size_t pieceEnd = end == std::string_view::npos ? text.size() : end;
        const bool open = isOpen(text.substr(position, pieceEnd - position));
        if (end == std::string_view::npos) {
            element = text.substr(start);
            done = true;
            return true;
        }
        position = end + separator.size();
        // The stretch ends here when the piece is balanced and nothing is being
        // joined, or when it is the open piece that closes the stretch.
        if (joining == open) {
            element = text.substr(start, end - start);
            return true;
        }
        joining = true;
    }
}

namespace detail {

std::uint64_t fieldCutsOfBlock(const char* from, std::size_t length, bool& oddQuotes) {
    const blockMasks masks = readBlock(from, length, ',', '\n');
    return (masks.first | masks.second) & ~quotedBytes(masks.quotes, oddQuotes);
}

} // namespace detail

std::vector<std::string_view> importText4(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> elements;
    cutter cut(text, separator);
    std::string_view element;
    while (cut.next(element)) {
        elements.push_back(element);
    }
    return elements;
}

std::string importText5(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    unquotedPieces(field, [&out](std::string_view piece) { out.append(piece); });
    return out;
}

} // namespace plindar_core::basicFunc
