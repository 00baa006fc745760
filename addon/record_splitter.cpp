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

} // namespace

cutter::cutter(std::string_view text, std::string_view separator)
    : text(text), separator(separator) {}

// A cut at a one-byte separator falls exactly where the number of quote characters
// before it is even: an open piece makes the count odd, and the open piece that
// closes the stretch makes it even again. So the text is read in blocks of 64
// bytes, each giving a mask of its separators outside quotes.
void cutter::loadBlock() {
    const std::size_t length = std::min<std::size_t>(64, text.size() - scanned);
    const char* from = text.data() + scanned;
    unsigned char padded[64];
    if (length < 64) {
        std::memset(padded, 0, sizeof padded);
        std::memcpy(padded, from, length);
        from = reinterpret_cast<const char*>(padded);
    }
    std::uint64_t separators = 0;
    std::uint64_t quotes = 0;
#if defined(__SSE2__)
    // Every x86-64 processor has SSE2: sixteen comparisons in one instruction.
    const __m128i cutBytes = _mm_set1_epi8(separator[0]);
    const __m128i quoteBytes = _mm_set1_epi8('"');
    for (int k = 0; k < 4; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * k));
        const auto shift = 16 * k;
        separators |=
            std::uint64_t(std::uint16_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cutBytes))))
            << shift;
        quotes |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quoteBytes))))
                  << shift;
    }
#else
    const std::uint64_t cutBytes = ones * static_cast<unsigned char>(separator[0]);
    const std::uint64_t quoteBytes = ones * static_cast<unsigned char>('"');
    for (int k = 0; k < 8; ++k) {
        std::uint64_t word;
        std::memcpy(&word, from + 8 * k, sizeof word);
        separators |= std::uint64_t{matchingBytes(word, cutBytes)} << (8 * k);
        quotes |= std::uint64_t{matchingBytes(word, quoteBytes)} << (8 * k);
    }
#endif
    if (separator[0] == '"') {
        quotes = 0; // every quote character is a cut, so no piece holds one
    }
    if (length < 64) {
        const std::uint64_t inside = (std::uint64_t{1} << length) - 1; // a NUL separator
        separators &= inside;                                          // matches the padding
    }
    const std::uint64_t quoted = prefixParity(quotes) ^ (oddQuotes ? ~std::uint64_t{0} : 0);
    cuts = separators & ~quoted;
    oddQuotes = (std::popcount(quotes) % 2 == 1) != oddQuotes;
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
