// The dialect's two named operations in their list form: importText4 cuts a
// text at a separator with quote-parity joining, importText5 takes the quoting
// out of one field. The program reads its input through the streaming forms of
// record_splitter.h (fieldStream, unquoter), which the tests and the fuzz
// targets hold to these; these in turn are held to the literal walk of
// reference_dialect.h.
//
// Joining only ever glues a piece to the pieces that follow it, so each element
// is the stretch of the text from the start of one piece to the end of the last
// piece joined onto it: the walk finds where that stretch ends and hands out a
// view, with no placeholders to remove afterwards. A genuine "dummy" is thereby
// kept, and the time is linear however the quotes fall.
#pragma once

#include "block_masks.h"
#include "record_splitter.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plindar_core::basicFunc {

// Gives the elements of importText4 one at a time, in order, without building the
// list: one left-to-right pass, linear in the text. The views point into the text,
// which must outlive them.
class cutter {
public:
    // An empty separator cuts nothing: the text is the one element.
    cutter(std::string_view text, std::string_view separator) : text(text), separator(separator) {}

    // Sets element to the next element; false when every element has been given
    // (element then unchanged). The first call always succeeds: there is at least one.
    bool next(std::string_view& element);

private:
    void loadBlock();

    std::string_view text;
    std::string_view separator;
    std::size_t position = 0; // where the next element starts
    bool done = false;
    // One-byte separators: the block of the text being read, its cuts still to
    // give, and whether the text before it holds an odd number of quote characters.
    std::size_t blockStart = 0;
    std::size_t scanned = 0;
    std::uint64_t cuts = 0;
    std::uint64_t oddQuotes = 0; // all bits set when odd
};

// A cut at a one-byte separator falls exactly where the number of quote characters
// before it is even: an open piece makes the count odd, and the open piece that
// closes the stretch makes it even again. So the text is read in blocks of 64
// bytes, each giving a mask of its separators outside quotes.
inline void cutter::loadBlock() {
    const std::size_t length = std::min<std::size_t>(64, text.size() - scanned);
    const detail::blockMasks masks =
        detail::readBlock(text.data() + scanned, length, separator[0], separator[0]);
    // Every quote character is a cut when it is the separator, so no piece holds one.
    const std::uint64_t quotes = separator[0] == '"' ? 0 : masks.quotes;
    cuts = masks.first & ~detail::quotedBytes(quotes, oddQuotes);
    blockStart = scanned;
    scanned += length;
}

inline bool cutter::next(std::string_view& element) {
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
        const std::string_view piece = text.substr(position, pieceEnd - position);
        const bool open = std::count(piece.begin(), piece.end(), '"') % 2 == 1;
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

// The elements of text cut at separator, each a view into text; never empty (the
// empty text gives one empty element). A genuine element "dummy" is kept.
inline std::vector<std::string_view> importText4(std::string_view text,
                                                 std::string_view separator) {
    std::vector<std::string_view> elements;
    cutter cut(text, separator);
    std::string_view element;
    while (cut.next(element)) {
        elements.push_back(element);
    }
    return elements;
}

// Hands what importText5 returns for field to append as consecutive views into
// field, so that a long field is never copied.
template <class Append> void unquotedPieces(std::string_view field, Append&& append) {
    unquoter().put(field, true, append);
}

// The field with every lone quote character removed and every doubled quote made one,
// taking pairs from the left ("" gives ", """" gives ""); other characters, U+0007
// included, stay. A field without a quote character comes back unchanged.
inline std::string importText5(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    unquotedPieces(field, [&out](std::string_view piece) { out.append(piece); });
    return out;
}

} // namespace plindar_core::basicFunc
