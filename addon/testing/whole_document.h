// The document of a text that is at hand whole, built in one part: the form in
// which the writer's tests and fuzz target compare it with the literal document.
#pragma once

#include "html_writer.h"

#include <optional>
#include <string_view>

namespace plindar_core {

// The whole document for text, built in one part; false as for documentBuilder::put.
inline bool buildDocument(std::string_view text, std::string_view encode,
                          std::optional<std::string_view> head, const styleList& styles,
                          byteSink& sink) {
    documentBuilder document(encode, head, styles, sink);
    return document.put(text) && document.finish();
}

} // namespace plindar_core
