// A sink that takes bytes up to a chosen point and refuses from there on: the
// put that would pass a limit and every put after it. The writer's and the
// encoder's failure paths are held to it.
#pragma once

#include "byte_sink.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace plindar_test {

class refusingSink : public plindar_core::byteSink {
public:
    // Where the refusing starts: past so many bytes or so many puts, whichever
    // comes first; without a limit the sink takes everything.
    struct limits {
        std::size_t bytes = std::numeric_limits<std::size_t>::max();
        std::size_t puts = std::numeric_limits<std::size_t>::max();
    };

    explicit refusingSink(limits at) : at(at) {}

    bool put(std::string_view bytes) override {
        ++puts;
        if (refused || puts > at.puts || bytes.size() > at.bytes - taken.size()) {
            refused = true;
            return false;
        }
        taken += bytes;
        return true;
    }

    const limits at;
    std::size_t puts = 0; // every put offered, the refused ones included
    bool refused = false;
    std::string taken; // what it took, in order
};

} // namespace plindar_test
