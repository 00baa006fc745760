// Before and after a change: bench/run --sets typical-10,tiny-fields,unclosed-quote,blank-lines
// The add-on's CSV dialect: cutting a text at a separator with quote-parity
// joining (importText4), and taking the quoting out of one field (importText5).
//
// A piece (the text between two separators) is open when it holds an odd number
// of quote characters ("), wherever they stand. An open piece swallows the pieces
// after it, up to and including the next open piece or the end of the text, with
// the separators back in their places. Every element is therefore one contiguous
// stretch of the text, and the elements are given as views into it.
#pragma once

#include "block_masks.h"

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
    cutter(std::string_view text, std::string_view separator);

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

// What fieldStream does with a record that is one empty field: hand it out like
// any other, or leave it out where that saves work (a run of blank lines is then
// skipped 64 lines at a time). The first record is always handed out.
enum class emptyRecords { handOut, mayLeaveOut };

// How a piece that fieldStream hands out ends: its field goes on in the next part
// of the text, ends at a comma, or ends its record (at a line feed, or at the end).
enum class pieceEnd { more, field, record };

// The fields of a text that comes in consecutive parts, cut anywhere, in one
// reading: the same fields as cutting the whole text at line feeds with importText4
// and then each record at commas. A record ends at a line feed, and a field at a
// comma, where the number of quote characters before it in its record is even;
// records begin where that count in the whole text is even, so both cuts come out
// of one pass, and that count's parity is all that passes from part to part. A
// field that a part's end cuts is handed out in pieces, so that no part is kept
// and a field of any length needs no memory. With emptyRecords::mayLeaveOut some
// records that are one empty field may not be handed out.
class fieldStream {
public:
    explicit fieldStream(emptyRecords empties = emptyRecords::handOut) : empties(empties) {}

    // Hands onPiece(piece, end) every field that ends in text, then what text leaves
    // of the field after them (pieceEnd::more, empty when text ends at a cut). The
    // views point into text. False when onPiece returned false, which ends the reading.
    template <class OnPiece> bool put(std::string_view text, OnPiece&& onPiece);

    // Ends the text: the field after the last cut ends its record, with an empty last
    // piece. The empty text is one record of one empty field.
    template <class OnPiece> bool finish(OnPiece&& onPiece) {
        return onPiece(std::string_view{}, pieceEnd::record);
    }

private:
    emptyRecords empties;
    std::uint64_t oddQuotes = 0; // all bits set when the text so far holds an odd number
    bool afterRecord = false;    // the text so far ends with the line feed that ended a record
};

template <class OnPiece> bool fieldStream::put(std::string_view text, OnPiece&& onPiece) {
    std::size_t start = 0;
    std::uint64_t odd = oddQuotes;
    for (std::size_t block = 0; block < text.size(); block += 64) {
        const std::size_t length = std::min<std::size_t>(64, text.size() - block);
        const detail::fieldCuts found = detail::fieldCutsOfBlock(text.data() + block, length, odd);
        // 64 line feeds outside quotes, right after the line feed that ended the
        // record before: 64 records that are one empty field each.
        if (found.lineFeeds == ~std::uint64_t{0} && empties == emptyRecords::mayLeaveOut &&
            start == block && (block > 0 ? text[block - 1] == '\n' : afterRecord)) {
            start = block + 64;
            continue;
        }
        std::uint64_t cuts = found.all;
        while (cuts != 0) {
            const std::size_t end = block + static_cast<std::size_t>(std::countr_zero(cuts));
            cuts &= cuts - 1;
            // start <= end < text.size(): no bounds test is needed.
            if (!onPiece(std::string_view(text.data() + start, end - start),
                         text[end] == '\n' ? pieceEnd::record : pieceEnd::field)) {
                return false;
            }
            start = end + 1;
        }
    }
    oddQuotes = odd;
    if (!text.empty()) {
        afterRecord = start == text.size() && text.back() == '\n';
    }
    return onPiece(text.substr(start), pieceEnd::more);
}

// The elements of text cut at separator, each a view into text; never empty (the
// empty text gives one empty element). A genuine element "dummy" is kept.
std::vector<std::string_view> importText4(std::string_view text, std::string_view separator);

// The field with every lone quote character removed and every doubled quote made one,
// taking pairs from the left ("" gives ", """" gives ""); other characters, U+0007
// included, stay. A field without a quote character comes back unchanged.
std::string importText5(std::string_view field);

// importText5 over a field that comes in consecutive pieces, cut anywhere: hands
// what it returns for the whole field to append as views into the pieces. A quote
// character that ends a piece may pair with one that begins the next, so it waits
// for that piece; nothing else passes from piece to piece.
class unquoter {
public:
    // last says whether the piece ends the field; the unquoter is then ready for
    // the next field.
    template <class Append> void put(std::string_view piece, bool last, Append&& append);

private:
    bool quoteWaiting = false; // the pieces so far end with a quote character not yet paired
};

template <class Append> void unquoter::put(std::string_view piece, bool last, Append&& append) {
    std::size_t i = 0;
    if (quoteWaiting) {
        if (piece.empty() && !last) {
            return;
        }
        // A pair across the cut gives one quote character; a lone one goes.
        quoteWaiting = false;
        if (!piece.empty() && piece[0] == '"') {
            append(piece.substr(0, 1));
            i = 1;
        }
    }
    for (;;) {
        const std::size_t quote = piece.find('"', i);
        if (quote == std::string_view::npos) {
            append(piece.substr(i));
            return;
        }
        append(piece.substr(i, quote - i));
        if (quote + 1 == piece.size() && !last) {
            quoteWaiting = true;
            return;
        }
        // "" gives one quote character (the second of the pair); a lone one goes.
        const bool doubled = quote + 1 < piece.size() && piece[quote + 1] == '"';
        if (doubled) {
            append(piece.substr(quote + 1, 1));
        }
        i = quote + (doubled ? 2 : 1);
    }
}

// Hands what importText5 returns for field to append as consecutive views into
// field, so that a long field is never copied.
template <class Append> void unquotedPieces(std::string_view field, Append&& append) {
    unquoter().put(field, true, append);
}

} // namespace plindar_core::basicFunc
