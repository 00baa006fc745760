// Shows which characters a printed line escapes and how.
#include "printable_line.h"
#include "test_support.h"
#include <gtest/gtest.h>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// The input is a view with its own length because one row holds a NUL inside the line; the
// expected text can be a plain C string, since a NUL is printed there as the escape "\x00".
struct escapeCase {
    std::u16string_view line;
    const char* printed; // UTF-8
};

class PrintableLineTest : public testing::TestWithParam<escapeCase> {};

TEST_P(PrintableLineTest, EscapesControlsAndBackslash) {
    const escapeCase& c = GetParam();
    // The size is passed on purpose: without it fromUtf16 would stop at the first NUL, and the
    // rest of that row would go untested.
    const QString line = QString::fromUtf16(c.line.data(), static_cast<qsizetype>(c.line.size()));
    EXPECT_EQ(printableLine(line), QString::fromUtf8(c.printed));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PrintableLineTest, testing::Values(
    escapeCase{u""sv,                           ""},
    escapeCase{u"Filters/upper-case"sv,         "Filters/upper-case"},
    escapeCase{u"x\nInstalled: 99"sv,           "x\\nInstalled: 99"},
    escapeCase{u"a\r\tb"sv,                     "a\\r\\tb"},
    escapeCase{u"\x1b]0;title\a\x1b[31mred"sv,  "\\e]0;title\\x07\\e[31mred"},
    escapeCase{u"back\\slash\\n"sv,             "back\\\\slash\\\\n"},
    escapeCase{u"nul\0\x01 del\x7f"sv,          "nul\\x00\\x01 del\\x7f"},
    escapeCase{u"csi\x9b" u"2J nel\x85"sv,      "csi\\xc2\\x9b2J nel\\xc2\\x85"},
    escapeCase{u"\xa0nbsp, 「日本語」 ü"sv,      "\u00a0nbsp, 「日本語」 ü"},
    escapeCase{u"\U0001F600 emoji"sv,           "\U0001F600 emoji"}));
// clang-format on

} // namespace
