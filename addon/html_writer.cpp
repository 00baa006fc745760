// Before and after a change: bench/run --sets typical-10,tiny-fields,blank-lines,pipe-field-1g
// Assembling the document: records and fields are views into the part of the
// input text at hand, cut lazily, and every piece goes into one output buffer
// that is handed on in large chunks, so memory stays flat whatever the shape or
// the length of the input.
#include "html_writer.h"

#include "record_splitter.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

namespace plindar_core {

namespace {

// Small enough to stay in the processor's cache, large enough for few writes.
constexpr std::size_t chunkSize = std::size_t{256} << 10;

// Collects small appends and hands them to the sink a chunk at a time; a piece
// larger than a chunk goes through on its own.
class chunkedOutput {
public:
    explicit chunkedOutput(byteSink& sink)
        : sink(sink), buffer(std::make_unique_for_overwrite<char[]>(chunkSize + shortField)) {}

    // text is the part of the input that fields are views into from now on: a short
    // field may be copied with a fixed-size copy that reads on into the rest of text.
    void readingFrom(std::string_view text) { textEnd = text.data() + text.size(); }

    void append(std::string_view bytes) {
        if (bytes.empty()) {
            return; // an empty view may have no data pointer at all, which memcpy may not take
        }
        if (bytes.size() <= chunkSize - used) {
            std::memcpy(buffer.get() + used, bytes.data(), bytes.size());
            used += bytes.size();
            return;
        }
        flush();
        if (bytes.size() >= chunkSize) {
            ok = ok && sink.put(bytes);
            return;
        }
        std::memcpy(buffer.get(), bytes.data(), bytes.size());
        used = bytes.size();
    }

    // Appends open, field and close when they fit the buffer as it is; false (nothing
    // appended) when they do not. The tags are literals, so their copies compile to
    // a few moves.
    template <std::size_t openSize, std::size_t closeSize>
    bool appendIfRoom(const char (&open)[openSize], std::string_view field,
                      const char (&close)[closeSize]) {
        constexpr std::size_t tags = openSize - 1 + closeSize - 1;
        if (field.size() + tags > chunkSize - used) {
            return false;
        }
        char* to = buffer.get() + used;
        std::memcpy(to, open, openSize - 1);
        to += openSize - 1;
        if (field.size() <= shortField && textEnd - field.data() >= std::ptrdiff_t{shortField}) {
            // One fixed-size copy instead of a call; the bytes past the field are
            // overwritten next or lie beyond what the buffer holds.
            std::memcpy(to, field.data(), shortField);
            to += field.size();
        } else if (!field.empty()) {
            std::memcpy(to, field.data(), field.size());
            to += field.size();
        }
        std::memcpy(to, close, closeSize - 1);
        used += field.size() + tags;
        return true;
    }

    // The way for cells that do not fit the buffer as it is; kept apart so that the
    // common way stays small enough to be inlined.
    void appendEach(std::string_view open, std::string_view field, std::string_view close);

    // False once the sink has refused anything.
    bool flush() {
        if (used > 0) {
            ok = ok && sink.put(std::string_view(buffer.get(), used));
            used = 0;
        }
        return ok;
    }

    bool failed() const { return !ok; }

private:
    // Fields up to this size are copied whole-block; the buffer has as much room
    // beyond chunkSize for the copy to overrun into.
    static constexpr std::size_t shortField = 16;

    byteSink& sink;
    const char* textEnd = nullptr;
    std::unique_ptr<char[]> buffer;
    std::size_t used = 0;
    bool ok = true;
};

void chunkedOutput::appendEach(std::string_view open, std::string_view field,
                               std::string_view close) {
    append(open);
    append(field);
    append(close);
}

} // namespace

// The document's state between parts: where the current record and cell stand.
class documentBuilder::rows {
public:
    rows(std::string_view encode, std::optional<std::string_view> head, const styleList& styles,
         byteSink& sink)
        : out(sink), styles(styles), inHeader(head.has_value()), plain(styles.isNone()),
          plainDataCell(plain && !inHeader) {
        out.append(
            "<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=");
        out.append(encode);
        out.append("\">\n</HEAD>\n<BODY>\n\n<TABLE BORDER>\n");
    }

    bool put(std::string_view text) {
        out.readingFrom(text);
        return fields.put(text, [this](std::string_view piece, basicFunc::pieceEnd end) {
            return take(piece, end);
        });
    }

    bool finish() {
        // The last piece is an empty view of no text.
        out.readingFrom({});
        if (!fields.finish([this](std::string_view piece, basicFunc::pieceEnd end) {
                return take(piece, end);
            })) {
            return false;
        }
        out.append("</TABLE>\n\n</BODY>\n</HTML>\n");
        return out.flush();
    }

private:
    bool take(std::string_view piece, basicFunc::pieceEnd end);
    bool takeOther(std::string_view piece, basicFunc::pieceEnd end);
    bool endCell(basicFunc::pieceEnd end);
    void openCell();
    void cellText(std::string_view piece, bool last);
    void closeCell();

    chunkedOutput out;
    const styleList& styles;
    basicFunc::fieldStream fields{basicFunc::emptyRecords::mayLeaveOut};
    basicFunc::unquoter unquote;
    // The first record is the header row when a header flag is passed, even when it
    // is empty; every later record is a data row unless it is empty.
    bool inHeader;
    const bool plain;
    std::size_t column = 0;
    bool cellOpen = false; // a field cut by the end of a part: its cell is begun
    bool plainDataCell;    // a data cell under the style list "none", not begun yet
};

// Writes one piece of a field. Most pieces are whole fields of a plain data row:
// kept in line, they take one test for room and three copies.
inline bool documentBuilder::rows::take(std::string_view piece, basicFunc::pieceEnd end) {
    if (!plainDataCell || end == basicFunc::pieceEnd::more) {
        return takeOther(piece, end);
    }
    if (column == 0) {
        if (end == basicFunc::pieceEnd::record && piece.empty()) {
            return true; // an empty record: one empty field and nothing else
        }
        out.append("<TR>\n");
    }
    if (!out.appendIfRoom("<TD NOWRAP>", piece, "</TD>\n")) {
        out.appendEach("<TD NOWRAP>", piece, "</TD>\n");
    }
    return endCell(end);
}

// Header cells, styled cells and pieces of a field that a part's end cuts.
bool documentBuilder::rows::takeOther(std::string_view piece, basicFunc::pieceEnd end) {
    if (end == basicFunc::pieceEnd::more) {
        if (!piece.empty()) {
            if (!cellOpen) {
                openCell();
            }
            cellText(piece, false);
        }
        return !out.failed();
    }
    if (!cellOpen) {
        if (!inHeader && column == 0 && end == basicFunc::pieceEnd::record && piece.empty()) {
            return true; // an empty record
        }
        openCell();
    }
    cellText(piece, true);
    closeCell();
    return endCell(end);
}

inline bool documentBuilder::rows::endCell(basicFunc::pieceEnd end) {
    ++column;
    if (end == basicFunc::pieceEnd::record) {
        out.append("</TR>\n");
        inHeader = false;
        column = 0;
        plainDataCell = plain;
    }
    return !out.failed();
}

// Under the style list "none" the attributes and the markup are empty.
void documentBuilder::rows::openCell() {
    if (column == 0) {
        out.append("<TR>\n");
    }
    if (inHeader) {
        out.append("<TH");
        out.append(styles.headerAttributes(column));
        out.append(" NOWRAP>");
    } else {
        out.append("<TD");
        out.append(styles.dataAttributes(column));
        out.append(" NOWRAP>");
        out.append(styles.openingMarkup(column));
    }
    cellOpen = true;
    plainDataCell = false;
}

// Header cells, and data cells under the style list "none", keep their quotes.
void documentBuilder::rows::cellText(std::string_view piece, bool last) {
    if (inHeader || plain) {
        out.append(piece);
        return;
    }
    unquote.put(piece, last, [this](std::string_view text) { out.append(text); });
}

void documentBuilder::rows::closeCell() {
    if (inHeader) {
        out.append("</TH>\n");
    } else {
        out.append(styles.closingMarkup(column));
        out.append("</TD>\n");
    }
    cellOpen = false;
    plainDataCell = plain && !inHeader;
}

documentBuilder::documentBuilder(std::string_view encode, std::optional<std::string_view> head,
                                 const styleList& styles, byteSink& sink)
    : state(std::make_unique<rows>(encode, head, styles, sink)) {}

documentBuilder::~documentBuilder() = default;

bool documentBuilder::put(std::string_view text) {
    return state->put(text);
}

bool documentBuilder::finish() {
    return state->finish();
}

} // namespace plindar_core
