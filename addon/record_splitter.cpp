// The quote-parity cut, as one forward walk over the text.
//
// Joining only ever glues a piece to the pieces that follow it, so each element
// is the stretch of the text from the start of one piece to the end of the last
// piece joined onto it: the walk finds where that stretch ends and hands out a
// view, with no placeholders to remove afterwards. A genuine "dummy" is thereby
// kept, and the time is linear however the quotes fall.
#include "record_splitter.h"

#include <algorithm>

namespace plindar_core::basicFunc {

namespace {

bool isOpen(std::string_view piece) {
    return std::count(piece.begin(), piece.end(), '"') % 2 == 1;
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
    const detail::blockMasks masks =
        detail::readBlock(text.data() + scanned, length, separator[0], separator[0]);
    // Every quote character is a cut when it is the separator, so no piece holds one.
    const std::uint64_t quotes = separator[0] == '"' ? 0 : masks.quotes;
    cuts = masks.first & ~detail::quotedBytes(quotes, oddQuotes);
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
