// Assembling the document: records and fields are views into the input text,
// cut lazily, and every piece goes into one output buffer that is handed on in
// large chunks, so memory stays flat whatever the shape of the input.
#include "html_writer.h"

#include "record_splitter.h"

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
        : sink(sink), buffer(std::make_unique_for_overwrite<char[]>(chunkSize)) {}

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
    byteSink& sink;
    std::unique_ptr<char[]> buffer;
    std::size_t used = 0;
    bool ok = true;
};

void appendHeaderRow(chunkedOutput& out, std::string_view record, const styleList& styles) {
    out.append("<TR>\n");
    basicFunc::cutter fields(record, ",");
    std::string_view field;
    for (std::size_t c = 0; fields.next(field); ++c) {
        out.append("<TH");
        out.append(styles.headerAttributes(c));
        out.append(" NOWRAP>");
        out.append(field);
        out.append("</TH>\n");
    }
    out.append("</TR>\n");
}

void appendDataRow(chunkedOutput& out, std::string_view record, const styleList& styles) {
    out.append("<TR>\n");
    basicFunc::cutter fields(record, ",");
    std::string_view field;
    for (std::size_t c = 0; fields.next(field); ++c) {
        if (styles.isNone()) {
            out.append("<TD NOWRAP>");
            out.append(field);
        } else {
            out.append("<TD");
            out.append(styles.dataAttributes(c));
            out.append(" NOWRAP>");
            out.append(styles.openingMarkup(c));
            basicFunc::unquotedPieces(field, [&out](std::string_view piece) { out.append(piece); });
            out.append(styles.closingMarkup(c));
        }
        out.append("</TD>\n");
    }
    out.append("</TR>\n");
}

} // namespace

bool buildDocument(std::string_view text, std::string_view encode,
                   std::optional<std::string_view> head, const styleList& styles, byteSink& sink) {
    chunkedOutput out(sink);
    out.append("<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=");
    out.append(encode);
    out.append("\">\n</HEAD>\n<BODY>\n\n<TABLE BORDER>\n");

    basicFunc::cutter records(text, "\n");
    std::string_view record;
    if (head && records.next(record)) {
        appendHeaderRow(out, record, styles);
    }
    while (records.next(record) && !out.failed()) {
        if (record.empty()) {
            continue;
        }
        appendDataRow(out, record, styles);
    }

    out.append("</TABLE>\n\n</BODY>\n</HTML>\n");
    return out.flush();
}

} // namespace plindar_core

// saveFileList belongs to the add-on class but is the writer's entry: it reads
// the style list, streams the document through the encoder into the auxiliary
// file, and commits it only when every character converted.
#include "atomic_write.h"
#include "encoder.h"
#include "plindar.h"

namespace plindar_core {

bool plindar::saveFileList(std::string_view text, std::string_view path, std::string_view encode,
                           std::optional<std::string_view> head, std::string_view prpty) {
    const styleList styles(prpty);
    atomicFile file(path);
    if (!file.isOpen()) {
        return false;
    }
    encodingSink converted(selectEncoding(encode), file);
    if (converted.state() != encodingSink::result::ok) {
        return false;
    }
    // An unfinished document is dropped with the auxiliary file when file goes away.
    if (!buildDocument(text, encode, head, styles, converted)) {
        return false;
    }
    return converted.finish() == encodingSink::result::ok && file.commit();
}

} // namespace plindar_core
