// Where the add-on's bytes go: the HTML document, the converted document and
// the auxiliary file all take their bytes through this one narrow interface.
#pragma once

#include <string_view>

namespace plindar_core {

// Takes bytes in order; a sink that fails once refuses everything after.
class byteSink {
public:
    virtual ~byteSink() = default;
    // Appends the bytes; false when they could not be taken (nothing later is taken either).
    virtual bool put(std::string_view bytes) = 0;
};

} // namespace plindar_core
