// Before and after a change: bench/run --sets typical-10,tiny-fields,unclosed-quote,blank-lines
// The add-on's CSV dialect as the conversion reads it: the fields of a text that
// comes in parts, cut by quote parity (fieldStream), and the quoting taken out of
// a field that comes in pieces (unquoter). They give what the dialect's named
// operations importText4 and importText5 give for the whole text; those, in list
// form, are in addon/testing/import_text.h, where the tests hold these to them.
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
#include <string_view>

namespace plindar_core::basicFunc {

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

} // namespace plindar_core::basicFunc
