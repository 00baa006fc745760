// Before and after a change: bench/run --sets typical-10,tiny-fields,big-field,blank-lines
// Assembling the document: records and fields are views into the input text,
// cut lazily, and every piece goes into one output buffer that is handed on in
// large chunks, so memory stays flat whatever the shape of the input.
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
    // text is the input that fields are views into: a short field may be copied
    // with a fixed-size copy that reads on into the rest of text.
    chunkedOutput(byteSink& sink, std::string_view text)
        : sink(sink), textEnd(text.data() + text.size()),
          buffer(std::make_unique_for_overwrite<char[]>(chunkSize + shortField)) {}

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
    const char* textEnd;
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

// Appends one cell: open, the field, close. Most cells are short and fit the
// buffer at once, so the three copies need only one test for room.
template <std::size_t openSize, std::size_t closeSize>
void appendCell(chunkedOutput& out, const char (&open)[openSize], std::string_view field,
                const char (&close)[closeSize]) {
    if (!out.appendIfRoom(open, field, close)) {
        out.appendEach(open, field, close);
    }
}

void appendHeaderCell(chunkedOutput& out, std::size_t column, std::string_view field,
                      const styleList& styles) {
    if (styles.isNone()) {
        appendCell(out, "<TH NOWRAP>", field, "</TH>\n");
        return;
    }
    out.append("<TH");
    out.append(styles.headerAttributes(column));
    appendCell(out, " NOWRAP>", field, "</TH>\n");
}

// A data cell under a style list; the unstyled cell is written in line by the
// document loop, where it is the common case.
void appendStyledDataCell(chunkedOutput& out, std::size_t column, std::string_view field,
                          const styleList& styles) {
    out.append("<TD");
    out.append(styles.dataAttributes(column));
    out.append(" NOWRAP>");
    out.append(styles.openingMarkup(column));
    basicFunc::unquotedPieces(field, [&out](std::string_view piece) { out.append(piece); });
    out.append(styles.closingMarkup(column));
    out.append("</TD>\n");
}

} // namespace

bool buildDocument(std::string_view text, std::string_view encode,
                   std::optional<std::string_view> head, const styleList& styles, byteSink& sink) {
    chunkedOutput out(sink, text);
    out.append("<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=");
    out.append(encode);
    out.append("\">\n</HEAD>\n<BODY>\n\n<TABLE BORDER>\n");

    // The first record is the header row when a header flag is passed, even when it
    // is empty; every later record is a data row unless it is empty.
    bool inHeader = head.has_value();
    const bool plain = styles.isNone();
    std::size_t column = 0;
    const auto writeField = [&](std::string_view field, bool endsRecord) {
        if (inHeader) {
            if (column == 0) {
                out.append("<TR>\n");
            }
            appendHeaderCell(out, column, field, styles);
        } else {
            if (column == 0 && endsRecord && field.empty()) {
                return true; // an empty record: one empty field and nothing else
            }
            if (column == 0) {
                out.append("<TR>\n");
            }
            if (plain) {
                // Kept in line: one test for room and three copies for most cells.
                if (!out.appendIfRoom("<TD NOWRAP>", field, "</TD>\n")) {
                    out.appendEach("<TD NOWRAP>", field, "</TD>\n");
                }
            } else {
                appendStyledDataCell(out, column, field, styles);
            }
        }
        ++column;
        if (endsRecord) {
            out.append("</TR>\n");
            inHeader = false;
            column = 0;
        }
        return !out.failed();
    };
    // Empty records give no row, so a run of blank lines need not be walked line by line.
    basicFunc::forEachField(text, writeField, basicFunc::emptyRecords::mayLeaveOut);

    out.append("</TABLE>\n\n</BODY>\n</HTML>\n");
    return out.flush();
}

} // namespace plindar_core
