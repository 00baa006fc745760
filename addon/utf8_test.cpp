// Shows that the UTF-8 check is strict exactly where the add-on needs it.
#include "utf8.h"

#include <gtest/gtest.h>

#include <string>

using plindar_core::dropByteOrderMark;
using plindar_core::isValidUtf8;

namespace {

struct utf8Case {
    bool valid;
    // A std::string and not a C string, since a row may hold a NUL: std::string("a\0b", 3) keeps
    // all three bytes, where a bare literal would end after the first.
    std::string bytes;
    const char* what;
};

class Utf8Check : public testing::TestWithParam<utf8Case> {};

// Every row is checked alone, after ASCII and between kana, and the verdict must be the same each
// time. That holds because the surroundings are whole characters: they add no error, and the kana
// after a truncated row starts with the lead byte E3, which cannot complete it.
TEST_P(Utf8Check, AcceptsExactlyWellFormedText) {
    const utf8Case& c = GetParam();
    EXPECT_EQ(c.valid, isValidUtf8(c.bytes)) << c.what;
    // Sixteen ASCII bytes go in front, so a truncated row still ends the input here, which it no
    // longer does between the kana below.
    EXPECT_EQ(c.valid, isValidUtf8("0123456789abcdef" + c.bytes)) << c.what << " after ASCII";
    // Inside Japanese text, at every offset from a 64-byte block's start, so that the
    // bytes fall inside a block, across its end and at its last byte.
    std::string kana;
    // 30 kana of 3 bytes make 90, more than one block, so the row has multibyte text for over 64
    // bytes on both sides.
    for (int k = 0; k < 30; ++k) {
        kana += "\xE3\x81\x82"; // あ
    }
    // The row starts at offset + 90, from 90 to 156, which covers every position in a block:
    // offset 37 puts its first byte at 127, the last of a block, and offset 38 at 128, the first
    // of the next.
    for (std::size_t offset = 0; offset < 67; ++offset) {
        const std::string text = std::string(offset, 'x') + kana + c.bytes + kana;
        EXPECT_EQ(c.valid, isValidUtf8(text)) << c.what << " at offset " << offset;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Utf8Check, testing::Values(
    utf8Case{true,  "",                             "empty"},
    utf8Case{true,  std::string("a\0b", 3),         "NUL"},
    utf8Case{true,  "\xC2\x80",                     "U+0080"},
    utf8Case{true,  "\xDF\xBF",                     "U+07FF"},
    utf8Case{true,  "\xE0\xA0\x80",                 "U+0800"},
    utf8Case{true,  "\xED\x9F\xBF",                 "U+D7FF"},
    utf8Case{true,  "\xEE\x80\x80",                 "U+E000"},
    utf8Case{true,  "\xEF\xBF\xBF",                 "U+FFFF noncharacter"},
    utf8Case{true,  "\xEF\xBF\xBE",                 "U+FFFE noncharacter"},
    utf8Case{true,  "\xF0\x90\x80\x80",             "U+10000"},
    utf8Case{true,  "\xF4\x8F\xBF\xBF",             "U+10FFFF"},
    utf8Case{true,  "\xE3\x81\x82\xF0\x9F\x8D\x8E", "Japanese and emoji"},
    utf8Case{false, "\xC0\x80",                     "overlong NUL"},
    utf8Case{false, "\xC1\xBF",                     "overlong two bytes"},
    utf8Case{false, "\xE0\x9F\xBF",                 "overlong three bytes"},
    utf8Case{false, "\xF0\x8F\xBF\xBF",             "overlong four bytes"},
    utf8Case{false, "\xED\xA0\x80",                 "high surrogate"},
    utf8Case{false, "\xED\xBF\xBF",                 "low surrogate"},
    utf8Case{false, "\xF4\x90\x80\x80",             "above U+10FFFF"},
    utf8Case{false, "\xF5\x80\x80\x80",             "lead F5"},
    utf8Case{false, "\xFF",                         "byte 255"},
    utf8Case{false, "\x80",                         "stray continuation"},
    utf8Case{false, "a\xBFz",                       "stray continuation inside"},
    utf8Case{false, "\xE3\x81",                     "truncated at the end"},
    utf8Case{false, "\xE3\x81z",                    "truncated before ASCII"},
    utf8Case{false, "\xF0\x9F\x8D",                 "truncated four bytes"},
    utf8Case{false, "\xC2\xC2\x80",                 "lead where continuation is due"}));
// clang-format on

TEST(Utf8ByteOrderMark, OnlyOneLeadingMarkIsDropped) {
    // The literal is split because a hex escape takes in every hex digit that follows, and a, b
    // and c are such digits.
    EXPECT_EQ("abc", dropByteOrderMark("\xEF\xBB\xBF"
                                       "abc"));
    // The second mark stays as part of the text.
    EXPECT_EQ("\xEF\xBB\xBF"
              "abc",
              dropByteOrderMark("\xEF\xBB\xBF\xEF\xBB\xBF"
                                "abc"));
    EXPECT_EQ("a\xEF\xBB\xBF", dropByteOrderMark("a\xEF\xBB\xBF"));
    // A text that is only the mark becomes empty.
    EXPECT_EQ("", dropByteOrderMark("\xEF\xBB\xBF"));
}

} // namespace
