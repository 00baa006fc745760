// Fuzzes the strict UTF-8 check against the table of well-formed byte sequences,
// the check part by part, cut anywhere, with the unfinished character of each
// part carried to the next, and the dropping of one leading byte-order mark.
#include "fuzz_check.h"
#include "utf8.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Well-formed UTF-8, checked sequence by sequence against the ranges of each
// lead byte: no overlong forms, no surrogates, nothing above U+10FFFF.
bool wellFormed(std::string_view bytes) {
    const auto at = [&bytes](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    std::size_t k = 0;
    while (k < bytes.size()) {
        const unsigned lead = at(k);
        std::size_t length = 0;
        unsigned low = 0x80, high = 0xBF; // the range of the second byte
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (bytes.size() - k < length) {
            return false;
        }
        for (std::size_t n = 1; n < length; ++n) {
            const unsigned c = at(k + n);
            const unsigned from = n == 1 ? low : 0x80, to = n == 1 ? high : 0xBF;
            if (c < from || c > to) {
                return false;
            }
        }
        k += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FUZZ_REQUIRE(plindar_core::isValidUtf8(bytes) == wellFormed(bytes));

    // The first byte picks how many bytes each read adds to what the part before
    // kept: the character its end cuts, which the part then goes without.
    if (!bytes.empty()) {
        const std::size_t step = static_cast<unsigned char>(bytes[0]) % 9 + 1;
        std::size_t start = 0, kept = 0;
        for (;;) {
            const std::string_view part = bytes.substr(start, kept + step);
            const bool last = start + part.size() == size;
            kept = last ? 0 : plindar_core::unfinishedTail(part);
            FUZZ_REQUIRE(kept <= 3 && kept <= part.size());
            const bool valid = plindar_core::isValidUtf8(part.substr(0, part.size() - kept));
            if (!valid || last) {
                FUZZ_REQUIRE(valid == wellFormed(bytes));
                break;
            }
            start += part.size() - kept;
        }
    }

    const std::string_view rest = plindar_core::dropByteOrderMark(bytes);
    const bool mark = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    FUZZ_REQUIRE(rest == (mark ? bytes.substr(3) : bytes));
    return 0;
}
