// Fuzzes the quote-parity cut (importText4 and its cutter): the elements give
// the text back, keep the parity rules, and match the literal walk.
#include "fuzz_check.h"
#include "import_text.h"
#include "reference_dialect.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool isOdd(std::string_view text) {
    return reference::quotes(text) % 2 == 1;
}

// Input: one byte that picks the separator ("\n", "," or one to three bytes taken
// from the input), then the text.
std::string_view takeSeparator(std::string_view& input) {
    const unsigned pick = static_cast<unsigned char>(input[0]);
    input.remove_prefix(1);
    if (pick % 4 == 0) {
        return "\n";
    }
    if (pick % 4 == 1) {
        return ",";
    }
    const std::size_t length = std::min<std::size_t>(1 + pick / 4 % 3, input.size());
    const std::string_view separator = input.substr(0, length);
    input.remove_prefix(length);
    return separator;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view separator = takeSeparator(text);
    const auto elements = plindar_core::basicFunc::importText4(text, separator);
    FUZZ_REQUIRE(!elements.empty());

    // The elements are consecutive stretches of the text: joined with the
    // separator they give it back, byte for byte.
    std::string joined;
    std::size_t offset = 0;
    for (std::size_t k = 0; k < elements.size(); ++k) {
        if (k > 0) {
            joined += separator;
            offset += separator.size();
        }
        FUZZ_REQUIRE(elements[k].data() == text.data() + offset);
        joined += elements[k];
        offset += elements[k].size();
    }
    FUZZ_REQUIRE(joined == text);

    // Parity: every element but the last is balanced. An element that holds the
    // separator began with an open piece, holds only balanced pieces after it, and
    // ends with the open piece that closed it unless nothing closed it (the last).
    // (A separator with a quote in it changes the parity it is put back into.)
    const bool plainSeparator = !separator.empty() && reference::quotes(separator) == 0;
    for (std::size_t k = 0; k < elements.size() && plainSeparator; ++k) {
        const bool last = k + 1 == elements.size();
        FUZZ_REQUIRE(last || !isOdd(elements[k]));
        const auto pieces = reference::cutPlain(elements[k], separator);
        if (pieces.size() == 1) {
            continue;
        }
        FUZZ_REQUIRE(isOdd(pieces.front()));
        for (std::size_t p = 1; p + 1 < pieces.size(); ++p) {
            FUZZ_REQUIRE(!isOdd(pieces[p]));
        }
        FUZZ_REQUIRE(last || isOdd(pieces.back()));
    }

    const auto expected = reference::importText4(text, separator);
    FUZZ_REQUIRE(expected.size() == elements.size());
    for (std::size_t k = 0; k < elements.size(); ++k) {
        FUZZ_REQUIRE(expected[k] == elements[k]);
    }

    // The cutter stays finished once it has given the last element.
    plindar_core::basicFunc::cutter cut(text, separator);
    std::string_view element;
    std::size_t count = 0;
    while (cut.next(element)) {
        ++count;
    }
    FUZZ_REQUIRE(count == elements.size());
    FUZZ_REQUIRE(!cut.next(element));
    return 0;
}
