// The quote-parity cut, as one forward walk over the text.
//
// Joining only ever glues a piece to the pieces that follow it, so each element
// is the stretch of the text from the start of one piece to the end of the last
// piece joined onto it: the walk finds where that stretch ends and hands out a
// view, with no placeholders to remove afterwards.
#include "record_splitter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace plindar_core::basicFunc {

namespace {

bool isOpen(std::string_view piece) { return std::count(piece.begin(), piece.end(), '"') % 2 == 1; }

constexpr std::uint64_t ones = 0x0101010101010101ULL;

// True when one of the eight bytes of word is zero.
bool hasZeroByte(std::uint64_t word) { return ((word - ones) & ~word & (ones << 7)) != 0; }

// The position of the first cut at or after from (text.size() when there is none),
// with the quote characters before it added to quotes. Eight bytes at a time
// wherever neither a cut nor a quote character is among them.
std::size_t scanPiece(std::string_view text, std::size_t from, char cut, std::size_t& quotes) {
    const std::uint64_t cuts = ones * static_cast<unsigned char>(cut);
    const std::uint64_t quoteBytes = ones * static_cast<unsigned char>('"');
    std::size_t i = from;
    for (;;) {
        while (i + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            if (hasZeroByte(word ^ cuts) || hasZeroByte(word ^ quoteBytes)) {
                break;
            }
            i += 8;
        }
        // Byte by byte through the word that holds a cut or a quote character.
        const std::size_t stop = std::min(i + 8, text.size());
        for (; i < stop; ++i) {
            if (text[i] == cut) {
                return i;
            }
            quotes += text[i] == '"';
        }
        if (i == text.size()) {
            return i;
        }
    }
}

} // namespace

cutter::cutter(std::string_view text, std::string_view separator)
    : text(text), separator(separator) {}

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
    bool joining = false; // inside a stretch that an open piece began
    for (;;) {
        std::size_t end;
        bool open;
        if (separator.size() == 1) {
            // The common case, "\n" or ",": one pass finds the end and the parity.
            std::size_t quotes = 0;
            end = scanPiece(text, position, separator[0], quotes);
            open = quotes % 2 == 1;
            if (end == text.size()) {
                end = std::string_view::npos;
            }
        } else {
            end = text.find(separator, position);
            const std::size_t pieceEnd = end == std::string_view::npos ? text.size() : end;
            open = isOpen(text.substr(position, pieceEnd - position));
        }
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
