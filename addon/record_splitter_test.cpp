// Shows that importText4 and its lazy cutter give the dialect's elements, with a
// genuine "dummy" kept, that the one-pass field cut agrees with them however the
// text is cut into parts, and that importText5 unquotes without touching U+0007,
// in one piece or in many.
#include "record_splitter.h"

#include "import_text.h"
#include "reference_dialect.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

using plindar_core::basicFunc::cutter;
using plindar_core::basicFunc::emptyRecords;
using plindar_core::basicFunc::fieldStream;
using plindar_core::basicFunc::importText4;
using plindar_core::basicFunc::importText5;
using plindar_core::basicFunc::pieceEnd;
using plindar_core::basicFunc::unquoter;

namespace {

struct cutCase {
    std::string text;
    std::string separator;
    std::vector<std::string> expected;
};

std::vector<std::string> owned(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}

class ImportText4 : public testing::TestWithParam<cutCase> {};

TEST_P(ImportText4, CutsAndJoinsByQuoteParity) {
    const cutCase& c = GetParam();
    EXPECT_EQ(c.expected, owned(importText4(c.text, c.separator))) << "text: " << c.text;
}

TEST_P(ImportText4, CutterGivesTheSameElementsAsViewsIntoTheText) {
    const cutCase& c = GetParam();
    cutter cut(c.text, c.separator);
    std::vector<std::string> elements;
    std::string_view element;
    while (cut.next(element)) {
        EXPECT_GE(element.data(), c.text.data());
        EXPECT_LE(element.data() + element.size(), c.text.data() + c.text.size());
        elements.emplace_back(element);
    }
    EXPECT_FALSE(cut.next(element));
    EXPECT_EQ(c.expected, elements);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ImportText4, testing::Values(
    cutCase{"",                           ",",  {""}},
    cutCase{"",                           "\n", {""}},
    cutCase{",",                          ",",  {"", ""}},
    cutCase{",a,",                        ",",  {"", "a", ""}},
    cutCase{"a,,b",                       ",",  {"a", "", "b"}},
    cutCase{"1,\"2,5\",3",                ",",  {"1", "\"2,5\"", "3"}},
    cutCase{"a,\"b,c,d\",e",              ",",  {"a", "\"b,c,d\"", "e"}},
    cutCase{"a,\"say \"\"hi\"\", ok\",b", ",",  {"a", "\"say \"\"hi\"\", ok\"", "b"}},
    cutCase{"5\",x,y",                    ",",  {"5\",x,y"}},
    cutCase{"ab\"c,d\"e",                 ",",  {"ab\"c,d\"e"}},
    cutCase{"x,\"y",                      ",",  {"x", "\"y"}},
    cutCase{"dummy,a",                    ",",  {"dummy", "a"}},
    // A genuine "dummy" survives a call in which something was joined.
    cutCase{"dummy,\"a,b\"",              ",",  {"dummy", "\"a,b\""}},
    cutCase{"dummy\n\"a\nb\"\ndummy\n",   "\n", {"dummy", "\"a\nb\"", "dummy", ""}},
    cutCase{"a\r\n\"b\r\nc\"\r\n",        "\n", {"a\r", "\"b\r\nc\"\r", ""}},
    cutCase{"a\nb\n",                     "\n", {"a", "b", ""}},
    // A quote near the start that is never closed takes the rest of the text.
    cutCase{"\"a\nb\nc\n",                "\n", {"\"a\nb\nc\n"}},
    // Separators are matched whole, from the left, without overlap.
    cutCase{"a::b::c",                    "::", {"a", "b", "c"}},
    cutCase{"a:::b",                      "::", {"a", ":b"}},
    cutCase{"\"a::b\"::c",                "::", {"\"a::b\"", "c"}},
    // Carriage returns, U+0085, U+2028, tab, VT and FF are ordinary characters.
    cutCase{"a\rb\xC2\x85" "c\xE2\x80\xA8" "d\v\fe\tf", "\n", {"a\rb\xC2\x85" "c\xE2\x80\xA8" "d\v\fe\tf"}},
    // Joining starts again after a closed stretch.
    cutCase{"\"a,b\",\"c,d\",e",          ",",  {"\"a,b\"", "\"c,d\"", "e"}},
    cutCase{"abc",                        "",   {"abc"}}));
// clang-format on

TEST(ImportText4Walk, AgreesWithTheLiteralWalkOnRandomTexts) {
    std::mt19937 random(20261218);
    const std::string alphabet = "ab\",\n\"";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const std::size_t length = random() % (round < 2000 ? 40 : 400);
        for (std::size_t k = 0; k < length; ++k) {
            text += alphabet[random() % alphabet.size()];
        }
        for (const std::string separator : {",", "\n", "\"", ",\n"}) {
            ASSERT_EQ(reference::importText4(text, separator), owned(importText4(text, separator)))
                << "separator " << separator << " text " << text;
        }
    }
}

// The records and fields of text the long way: importText4 at line feeds, then
// each record at commas; each record as its fields.
std::vector<std::vector<std::string>> recordsOf(std::string_view text) {
    std::vector<std::vector<std::string>> records;
    for (const std::string_view record : importText4(text, "\n")) {
        records.push_back(owned(importText4(record, ",")));
    }
    return records;
}

// What fieldStream hands out for text, given in parts of the sizes that partSize
// picks (the whole text at once without it), gathered into records.
std::vector<std::vector<std::string>> handedOut(std::string_view text, emptyRecords empties,
                                                std::mt19937* partSize = nullptr) {
    std::vector<std::vector<std::string>> records(1);
    std::string field;
    const auto gather = [&](std::string_view piece, pieceEnd end) {
        field += piece;
        if (end == pieceEnd::more) {
            return true;
        }
        records.back().push_back(std::exchange(field, {}));
        if (end == pieceEnd::record) {
            records.emplace_back();
        }
        return true;
    };
    fieldStream fields(empties);
    while (true) {
        // Parts of 0 to 150 bytes: empty ones, and cuts in and around the 64-byte blocks.
        const std::size_t size = partSize ? (*partSize)() % 151 : text.size();
        EXPECT_TRUE(fields.put(text.substr(0, size), gather));
        if (size >= text.size()) {
            break;
        }
        text.remove_prefix(size);
    }
    EXPECT_TRUE(fields.finish(gather));
    records.pop_back();
    return records;
}

// Shows that the one-pass cut gives the fields of the two cuts, in one part or
// cut anywhere into many, and that leaving empty records out leaves out nothing
// else, never the first record, and all of a long run of blank lines but its
// first block's share. Runs of line feeds of every length around the 64-byte
// blocks are mixed in.
TEST(FieldStream, GivesTheFieldsOfTheTwoCutsAndMayLeaveOutEmptyRecords) {
    std::mt19937 random(20261219);
    const std::string alphabet = "ab\",\n\"";
    const std::vector<std::string> isEmpty = {""};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const std::size_t pieces = random() % 12;
        for (std::size_t k = 0; k < pieces; ++k) {
            if (random() % 3 == 0) {
                text += std::string(random() % 200, '\n');
                continue;
            }
            for (std::size_t n = random() % 30; n > 0; --n) {
                text += alphabet[random() % alphabet.size()];
            }
        }
        SCOPED_TRACE("text of " + std::to_string(text.size()) + " bytes, round " +
                     std::to_string(round));
        const auto expected = recordsOf(text);
        ASSERT_EQ(expected, handedOut(text, emptyRecords::handOut));
        ASSERT_EQ(expected, handedOut(text, emptyRecords::handOut, &random));

        const auto shortened =
            handedOut(text, emptyRecords::mayLeaveOut, round % 2 == 0 ? &random : nullptr);
        ASSERT_FALSE(shortened.empty());
        EXPECT_EQ(expected.front(), shortened.front());
        // What is left out must be empty records only, in order.
        std::size_t k = 0;
        for (const auto& record : expected) {
            if (k < shortened.size() && shortened[k] == record) {
                ++k;
            } else {
                ASSERT_EQ(isEmpty, record);
            }
        }
        EXPECT_EQ(shortened.size(), k);
    }
    // A run of 1000 blank lines after a record keeps at most the 63 that share a
    // block with that record's end, and at most 63 at its own end.
    const std::string text = "h\n" + std::string(1000, '\n') + "a";
    EXPECT_LE(handedOut(text, emptyRecords::mayLeaveOut).size(), 2u + 63 + 63);
    // Cut into parts at the line feeds' block edges, the run is skipped just as well.
    fieldStream fields(emptyRecords::mayLeaveOut);
    std::size_t handed = 0;
    const auto count = [&handed](std::string_view, pieceEnd end) {
        handed += end == pieceEnd::record;
        return true;
    };
    for (std::size_t at = 0; at < text.size(); at += 64) {
        fields.put(std::string_view(text).substr(at, 64), count);
    }
    fields.finish(count);
    EXPECT_LE(handed, 2u + 63 + 63);
}

struct unquoteCase {
    std::string field;
    std::string expected;
};

class ImportText5 : public testing::TestWithParam<unquoteCase> {};

TEST_P(ImportText5, RemovesQuotesAndHalvesPairs) {
    EXPECT_EQ(GetParam().expected, importText5(GetParam().field)) << "field: " << GetParam().field;
}

// Cut anywhere, a doubled quote too, the pieces give what the whole field gives.
TEST_P(ImportText5, GivesTheSameInPiecesCutAnywhere) {
    const std::string_view field = GetParam().field;
    for (std::size_t cut = 0; cut <= field.size(); ++cut) {
        for (const std::size_t second : {cut, field.size()}) {
            std::string out;
            unquoter unquote;
            const auto append = [&out](std::string_view piece) { out += piece; };
            unquote.put(field.substr(0, cut), false, append);
            unquote.put(field.substr(cut, second - cut), false, append); // empty or not
            unquote.put(field.substr(second), true, append);
            EXPECT_EQ(GetParam().expected, out) << "field: " << field << ", cut at " << cut;
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ImportText5, testing::Values(
    unquoteCase{"\"abc\"",       "abc"},
    unquoteCase{"\"a\"\"b\"",    "a\"b"},
    unquoteCase{"\"\"\"a\"\"\"", "\"a\""},
    unquoteCase{"\"2,5\"",       "2,5"},
    unquoteCase{"ab\"c",         "abc"},
    unquoteCase{"\"\"",          "\""},
    unquoteCase{"\"\"\"\"",      "\"\""},
    unquoteCase{"abc",           "abc"},
    unquoteCase{"",              ""},
    unquoteCase{"\"\"\"",        "\""},
    unquoteCase{" \"a\" ",       " a "},
    // A U+0007 already in the field stays what it is.
    unquoteCase{"\"\a\"\"x\"",   "\a\"x"},
    unquoteCase{"\"\ax\"",       "\ax"},
    unquoteCase{"\a",            "\a"}));
// clang-format on

} // namespace
