// The sink that collects what it is given in memory, for tests and fuzz targets
// that compare a writer's or the encoder's bytes with what they should be.
#pragma once

#include "byte_sink.h"

#include <string>
#include <string_view>

namespace plindar_core {

// Collects everything in memory; it never fails.
class stringSink : public byteSink {
public:
    bool put(std::string_view bytes) override {
        text.append(bytes);
        return true;
    }
    std::string text;
};

} // namespace plindar_core
