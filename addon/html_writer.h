// The HTML document: one bordered table, the first record as the header row and
// every further non-empty record as a data row, appended piece by piece to a sink.
#pragma once

#include "byte_sink.h"
#include "style_list.h"

#include <optional>
#include <string_view>

namespace plindar_core {

// Writes the whole UTF-8 document for text into sink, in chunks of at most 256 KiB
// except for single fields, which go through whole. encode is declared in
// the META line unchanged; head present (any text, empty too) gives the header row.
// False as soon as the sink refuses bytes; what the sink already took stays there.
bool buildDocument(std::string_view text, std::string_view encode,
                   std::optional<std::string_view> head, const styleList& styles, byteSink& sink);

} // namespace plindar_core
