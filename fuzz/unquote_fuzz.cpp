// Fuzzes the field unquoting (importText5, unquotedPieces and the unquoter that
// takes a field in pieces) against the three literal passes, with the invariants
// a field must keep.
#include "fuzz_check.h"
#include "import_text.h"
#include "reference_dialect.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using plindar_core::basicFunc::importText5;

namespace {

// The field as a spreadsheet quotes it: in quotes, each quote doubled.
std::string quoted(std::string_view field) {
    std::string out = "\"";
    for (char c : field) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view field(reinterpret_cast<const char*>(data), size);
    const std::string out = importText5(field);
    FUZZ_REQUIRE(out == reference::importText5(field));

    std::string pieces;
    plindar_core::basicFunc::unquotedPieces(field,
                                            [&pieces](std::string_view piece) { pieces += piece; });
    FUZZ_REQUIRE(pieces == out);

    // Cut into pieces of 1 to 4 bytes, as the field's length picks them.
    std::string unquoted;
    plindar_core::basicFunc::unquoter unquote;
    for (std::size_t at = 0, step = size % 4 + 1; at < size; at += step) {
        unquote.put(field.substr(at, step), at + step >= size,
                    [&unquoted](std::string_view piece) { unquoted += piece; });
    }
    FUZZ_REQUIRE(size == 0 || unquoted == out);

    // A quote-free field is the field; otherwise only quote characters go.
    const std::size_t quotes = reference::quotes(field);
    if (quotes == 0) {
        FUZZ_REQUIRE(out == field);
    }
    FUZZ_REQUIRE(out.size() <= field.size());
    FUZZ_REQUIRE(field.size() - out.size() <= quotes);
    FUZZ_REQUIRE(std::count(out.begin(), out.end(), '\a') ==
                 std::count(field.begin(), field.end(), '\a'));

    // Quoted the usual way, a field that neither starts nor ends with a quote
    // character comes back as it was (the empty field quoted is "", one quote).
    if (!field.empty() && field.front() != '"' && field.back() != '"') {
        FUZZ_REQUIRE(importText5(quoted(field)) == field);
    }
    return 0;
}
