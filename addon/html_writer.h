// The HTML document: one bordered table, the first record as the header row and
// every further non-empty record as a data row, appended piece by piece to a sink.
#pragma once

#include "byte_sink.h"
#include "style_list.h"

#include <memory>
#include <optional>
#include <string_view>

namespace plindar_core {

// Builds the UTF-8 document of a text that comes in consecutive parts, cut
// anywhere, into sink, in chunks of at most 256 KiB except for pieces of fields,
// which go through whole. Nothing of a part is kept once it has been put, so the
// memory it needs is the same whatever the length of the text or of one field.
class documentBuilder {
public:
    // Starts the document: encode, the name the META line declares, goes in
    // unchanged; head, the header flag, makes the first record the header row
    // when it is there (any text, empty too). styles must outlive it. It cannot
    // fail; the sink's refusals show in put and finish.
    documentBuilder(std::string_view encode, std::optional<std::string_view> head,
                    const styleList& styles, byteSink& sink);
    ~documentBuilder();
    documentBuilder(const documentBuilder&) = delete;
    documentBuilder& operator=(const documentBuilder&) = delete;

    // Appends what the next part of the text gives. False as soon as the sink
    // refuses bytes; what the sink already took stays there, and nothing more is
    // offered to it.
    bool put(std::string_view text);

    // Ends the text and the document and hands on what is buffered; false as for put.
    bool finish();

private:
    class rows;
    std::unique_ptr<rows> state;
};

} // namespace plindar_core
