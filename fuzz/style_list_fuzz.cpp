// Fuzzes the reading of the style list: the cell texts of every column match
// the items looked up one by one, and the markup nests.
#include "fuzz_check.h"
#include "reference_dialect.h"
#include "style_list.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The closing markup is end tags alone, innermost first (U, I, B, FONT), each
// closing an element that the opening markup started.
bool closesInOrder(std::string_view opening, std::string_view closing) {
    const std::string_view ends[] = {"</U>", "</I>", "</B>", "</FONT>"};
    const std::string_view starts[] = {"<U>", "<I>", "<B>", "<FONT COLOR=\""};
    for (std::size_t k = 0; k < std::size(ends); ++k) {
        if (closing.substr(0, ends[k].size()) != ends[k]) {
            continue;
        }
        if (opening.find(starts[k]) == std::string_view::npos) {
            return false;
        }
        closing.remove_prefix(ends[k].size());
    }
    return closing.empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view prpty(reinterpret_cast<const char*>(data), size);
    const plindar_core::styleList styles(prpty);
    const auto expected = reference::readStyles(prpty);

    FUZZ_REQUIRE(styles.isNone() == (prpty == "none"));

    // One column past the last group too: it must add nothing.
    for (std::size_t c = 0; c <= expected.size(); ++c) {
        const reference::style want = c < expected.size() ? expected[c] : reference::style{};
        FUZZ_REQUIRE(styles.headerAttributes(c) == want.headerAttributes);
        FUZZ_REQUIRE(styles.dataAttributes(c) == want.dataAttributes);
        FUZZ_REQUIRE(styles.openingMarkup(c) == want.opening);
        FUZZ_REQUIRE(styles.closingMarkup(c) == want.closing);
        // A header cell takes the width alone, which a data cell has first.
        FUZZ_REQUIRE(styles.dataAttributes(c).substr(0, styles.headerAttributes(c).size()) ==
                     styles.headerAttributes(c));
        FUZZ_REQUIRE(closesInOrder(styles.openingMarkup(c), styles.closingMarkup(c)));
    }
    return 0;
}
