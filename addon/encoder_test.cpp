// Shows that each output encoding writes the expected bytes, refuses what it
// cannot write faithfully, and gives the same bytes streamed in any chunks as
// converted whole; and which name the META line declares for each encoding
// name; and that every code point, in every shift state, gives the bytes of the
// encoder that converted through iconv alone. What a browser makes of the bytes
// is the browser test's.
#include "encoder.h"

#include "reference_encoder.h"
#include "refusing_sink.h"
#include "whole_conversion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using plindar_core::encodingSink;
using plindar_core::outputEncoding;
using plindar_core::selectEncoding;
using plindar_core::stringSink;

namespace {

// The text streamed through an encodingSink in pieces of chunk bytes; std::nullopt
// when the sink did not finish ok.
template <class sinkType = encodingSink>
std::optional<std::string> convertStreamed(std::string_view text, outputEncoding encoding,
                                           std::size_t chunk) {
    stringSink out;
    sinkType sink(encoding, out);
    for (std::size_t i = 0; i < text.size(); i += chunk) {
        if (!sink.put(text.substr(i, chunk))) {
            return std::nullopt;
        }
    }
    if (sink.finish() != sinkType::result::ok) {
        return std::nullopt;
    }
    return out.text;
}

// The whole text goes in as a single put. Empty text gets a chunk of 1, which keeps the loop step
// above zero for every input.
std::optional<std::string> convertOnce(std::string_view text, outputEncoding encoding) {
    return convertStreamed(text, encoding, text.empty() ? 1 : text.size());
}

TEST(SelectEncoding, ComparesNamesExactly) {
    EXPECT_EQ(outputEncoding::shiftJis, selectEncoding("Shift-JIS"));
    EXPECT_EQ(outputEncoding::eucJp, selectEncoding("EUC"));
    EXPECT_EQ(outputEncoding::iso2022Jp, selectEncoding("JIS"));
    // Each of these is near a recognised name but differs in case, in punctuation, by a trailing
    // space or by being the longer name, which a comparison that trims or folds case would let
    // through.
    for (const char* other :
         {"UTF-8", "", "Shift_JIS", "shift-jis", "EUC-JP", "euc", "jis", "JIS "}) {
        EXPECT_EQ(outputEncoding::utf8, selectEncoding(other)) << other;
    }
}

// encode is the name passed in, declared the name expected back for it.
struct declaredCase {
    const char* encode;
    const char* declared;
};

class DeclaredName : public testing::TestWithParam<declaredCase> {};

TEST_P(DeclaredName, IsTheNameGivenOnlyWhenABrowserReadsItAsTheEncodingWritten) {
    // declaredName returns a std::string_view, so this compares characters with the C string and
    // not pointers.
    EXPECT_EQ(GetParam().declared, plindar_core::declaredName(GetParam().encode));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, DeclaredName, testing::Values(
    declaredCase{"Shift-JIS",              "Shift-JIS"},
    declaredCase{"EUC",                    "EUC-JP"},
    declaredCase{"JIS",                    "ISO-2022-JP"},
    declaredCase{"UTF-8",                  "UTF-8"},
    declaredCase{"utf-8",                  "utf-8"},
    declaredCase{"Utf8",                   "Utf8"},
    declaredCase{"UNICODE-1-1-UTF-8",      "UNICODE-1-1-UTF-8"},
    declaredCase{"unicode11utf8",          "unicode11utf8"},
    declaredCase{"unicode20utf8",          "unicode20utf8"},
    declaredCase{"X-Unicode20UTF8",        "X-Unicode20UTF8"},
    // Labels of an encoding that is not the one written, and names of none.
    declaredCase{"",                       "UTF-8"},
    declaredCase{"Shift_JIS",              "UTF-8"},
    declaredCase{"shift-jis",              "UTF-8"},
    declaredCase{"sjis",                   "UTF-8"},
    declaredCase{"EUC-JP",                 "UTF-8"},
    declaredCase{"euc",                    "UTF-8"},
    declaredCase{"ISO-2022-JP",            "UTF-8"},
    declaredCase{"jis",                    "UTF-8"},
    declaredCase{"latin1",                 "UTF-8"},
    declaredCase{"utf-16",                 "UTF-8"},
    declaredCase{"utf",                    "UTF-8"},
    declaredCase{"utf-8 ",                 "UTF-8"},
    declaredCase{" utf-8",                 "UTF-8"},
    declaredCase{"utf-8\"><B>",            "UTF-8"}));
// clang-format on

struct bytesCase {
    outputEncoding encoding;
    std::string text;
    std::optional<std::string> expected; // std::nullopt: no form in the encoding
};

class EncoderBytes : public testing::TestWithParam<bytesCase> {};

TEST_P(EncoderBytes, WritesExactlyTheseBytes) {
    const bytesCase& c = GetParam();
    // Comparing optionals keeps refusal apart from output: an expected string matches only a
    // conversion that finished ok with just those bytes, and an empty optional matches only one
    // that failed in put or finish.
    EXPECT_EQ(c.expected, convertOnce(c.text, c.encoding)) << c.text;
}

constexpr auto sjis = outputEncoding::shiftJis;
constexpr auto euc = outputEncoding::eucJp;
constexpr auto jis = outputEncoding::iso2022Jp;
constexpr auto utf8 = outputEncoding::utf8;
// Default-constructed, so it holds no value, which differs from holding an empty string.
const std::optional<std::string> refused;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, EncoderBytes, testing::Values(
    bytesCase{sjis, "あ漢ｱ",                 "\x82\xA0\x8A\xBF\xB1"},
    bytesCase{sjis, "～",                    "\x81\x60"},
    bytesCase{sjis, "〜",                    "\x81\x60"},
    bytesCase{sjis, "①",                     "\x87\x40"},
    bytesCase{sjis, "㈱",                    "\x87\x8A"},
    bytesCase{sjis, "№",                     "\x87\x82"},
    bytesCase{sjis, "髙",                    "\xFB\xFC"},
    bytesCase{sjis, "﨑",                    "\xFA\xB1"},
    bytesCase{sjis, "‖",                     "\x81\x61"},
    bytesCase{sjis, "¢",                     "\x81\x91"},
    bytesCase{sjis, "£",                     "\x81\x92"},
    bytesCase{sjis, "¬",                     "\x81\xCA"},
    bytesCase{sjis, "¥\\~",                  "\\\\~"},
    bytesCase{sjis, "\xF0\x9F\x8D\x8E",      refused},
    bytesCase{euc,  "あ漢ｱ",                 "\xA4\xA2\xB4\xC1\x8E\xB1"},
    bytesCase{euc,  "～",                    "\x8F\xA2\xB7"},
    bytesCase{euc,  "〜",                    "\xA1\xC1"},
    bytesCase{euc,  "①",                     refused},
    bytesCase{euc,  "㈱",                    refused},
    bytesCase{euc,  "№",                     "\x8F\xA2\xF1"},
    bytesCase{euc,  "髙",                    refused},
    bytesCase{euc,  "﨑",                    refused},
    bytesCase{euc,  "‖",                     "\xA1\xC2"},
    bytesCase{euc,  "¢",                     "\xA1\xF1"},
    bytesCase{euc,  "£",                     "\xA1\xF2"},
    bytesCase{euc,  "¬",                     "\xA2\xCC"},
    bytesCase{euc,  "¥",                     "\\"},
    bytesCase{euc,  "\xF0\x9F\x8D\x8E",      refused},
    bytesCase{jis,  "aあ\n",                 "a\x1B$B$\"\x1B(B\n"},
    bytesCase{jis,  "〜",                    "\x1B$B!A\x1B(B"},
    bytesCase{jis,  "～",                    refused},
    bytesCase{jis,  "①",                     refused},
    bytesCase{jis,  "㈱",                    refused},
    bytesCase{jis,  "№",                     refused},
    bytesCase{jis,  "髙",                    refused},
    bytesCase{jis,  "﨑",                    refused},
    bytesCase{jis,  "‖",                     "\x1B$B!B\x1B(B"},
    bytesCase{jis,  "¢",                     "\x1B$B!q\x1B(B"},
    bytesCase{jis,  "£",                     "\x1B$B!r\x1B(B"},
    bytesCase{jis,  "¬",                     "\x1B$B\"L\x1B(B"},
    bytesCase{jis,  "¥a\n",                  "\x1B(J\\a\x1B(B\n"},
    bytesCase{jis,  "ｱ",                     refused},
    bytesCase{jis,  "\xF0\x9F\x8D\x8E",      refused},
    bytesCase{utf8, "\xF0\x9F\x8D\x8E～\xF3\xA0\x80\x81", "\xF0\x9F\x8D\x8E～\xF3\xA0\x80\x81"},
    // The C library drops tag characters silently and writes C1 controls as
    // bytes no EUC-JP reader takes: both count as having no form.
    bytesCase{sjis, "a\xF3\xA0\x80\x81" "b", refused},
    bytesCase{euc,  "a\xF3\xA0\x81\xBF" "b", refused},
    bytesCase{jis,  "a\xF3\xA0\x80\x81" "b", refused},
    bytesCase{euc,  "\xC2\x80",              refused},
    bytesCase{euc,  "\xC2\x9F",              refused},
    bytesCase{euc,  "\xC2\xA2",              "\xA1\xF1"},
    bytesCase{sjis, "\xC2\x80",              refused},
    // ESC, SO and SI would switch an ISO-2022-JP reader's character set; the
    // other encodings have no such switch and keep them.
    bytesCase{jis,  "a\x1B$Bb",              refused},
    bytesCase{jis,  "\x1B",                  refused},
    bytesCase{jis,  "a\x0E" "b",             refused},
    bytesCase{jis,  "\x0F" "a",              refused},
    bytesCase{jis,  "あ\x1B(B",              refused},
    bytesCase{jis,  "\x01\x1A\x1C\x7F",      "\x01\x1A\x1C\x7F"},
    bytesCase{sjis, "a\x1B$B\x0E\x0F",        "a\x1B$B\x0E\x0F"},
    bytesCase{euc,  "a\x1B$B\x0E\x0F",        "a\x1B$B\x0E\x0F"},
    bytesCase{utf8, "a\x1B$B\x0E\x0F",        "a\x1B$B\x0E\x0F"}));
// clang-format on

// Text that mixes every kind of run: markup, kana, kanji, JIS X 0201 Roman, control
// characters, line feeds inside and outside the non-ASCII stretches; the ESC
// bytes, which ISO-2022-JP refuses, only for the other encodings.
std::string mixedText(outputEncoding encoding) {
    const std::string escape = encoding == outputEncoding::iso2022Jp ? "" : "\x1B";
    std::string text;
    for (int k = 0; k < 300; ++k) {
        text += "<TD NOWRAP>りんご,青森県産 \"ふじ\"</TD>\n";
        text += "<TD>¥120 ‾ price\r\n" + escape + "$B not an escape" + escape + "(B\t〜";
        text += std::string(k % 7, 'x') + "漢字\n\n";
        text += "ascii only line " + std::to_string(k) + "\n";
        text += "¥\v¥\f‖end";
    }
    return text + "\n";
}

class EncoderStreaming : public testing::TestWithParam<outputEncoding> {};

TEST_P(EncoderStreaming, GivesTheBytesOfAWholeConversionInAnyChunks) {
    const std::string text = mixedText(GetParam());
    const std::optional<std::string> whole = reference::convertWhole(text, GetParam());
    ASSERT_TRUE(whole);
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5},
                              std::size_t{64}, std::size_t{4099}, text.size()}) {
        EXPECT_EQ(whole, convertStreamed(text, GetParam(), chunk)) << "chunk " << chunk;
    }
}

INSTANTIATE_TEST_SUITE_P(Japanese, EncoderStreaming, testing::Values(sjis, euc, jis));

TEST(EncoderStreaming, JisIsBackInAsciiBeforeEveryLineFeedAndAtTheEnd) {
    const std::optional<std::string> converted = convertStreamed(mixedText(jis), jis, 7);
    ASSERT_TRUE(converted);
    bool ascii = true;
    int lineFeeds = 0;
    for (std::size_t i = 0; i < converted->size(); ++i) {
        const std::string_view rest = std::string_view(*converted).substr(i);
        if (rest.starts_with("\x1B(B")) {
            ascii = true;
        } else if (rest.starts_with("\x1B$B") || rest.starts_with("\x1B(J") ||
                   rest.starts_with("\x1B$@")) {
            ascii = false;
        } else if (rest[0] == '\n') {
            EXPECT_TRUE(ascii) << "line feed at byte " << i;
            ++lineFeeds;
        }
    }
    EXPECT_TRUE(ascii);
    EXPECT_GT(lineFeeds, 1000);
}

bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// A stretch of code points in one encoding.
struct codePointRange {
    outputEncoding encoding;
    char32_t first;
    char32_t last;
};

void PrintTo(const codePointRange& range, std::ostream* out) {
    *out << plindar_core::converterName(range.encoding) << " U+" << std::hex << std::uppercase
         << static_cast<unsigned>(range.first) << "..U+" << static_cast<unsigned>(range.last);
}

// Each code point alone, from the initial shift state to the end of the text:
// the same bytes, or the same refusal, as the encoder that went through iconv alone.
class EveryCodePoint : public testing::TestWithParam<codePointRange> {};

TEST_P(EveryCodePoint, GivesTheBytesOfTheIconvEncoder) {
    const codePointRange& range = GetParam();
    std::size_t compared = 0;
    std::string differences;
    for (char32_t c = range.first; c <= range.last; ++c) {
        if (isSurrogate(c)) {
            continue;
        }
        const std::string text = reference::utf8Of(c);
        const auto expected =
            convertStreamed<reference::iconvEncodingSink>(text, range.encoding, text.size());
        const auto converted = convertOnce(text, range.encoding);
        ++compared;
        if (expected != converted && differences.size() < 2000) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X ", static_cast<unsigned>(c));
            differences += code;
        }
    }
    EXPECT_EQ("", differences);
    EXPECT_EQ(range.last - range.first + 1 - (range.first == 0 ? 0x800 : 0), compared);
}

// clang-format off
// The planes above the first in four parts each, so that ctest runs them side by side.
INSTANTIATE_TEST_SUITE_P(Table, EveryCodePoint, testing::Values(
    codePointRange{sjis, 0,       0xFFFF},
    codePointRange{sjis, 0x10000, 0x4FFFF},
    codePointRange{sjis, 0x50000, 0x8FFFF},
    codePointRange{sjis, 0x90000, 0xCFFFF},
    codePointRange{sjis, 0xD0000, 0x10FFFF},
    codePointRange{euc,  0,       0xFFFF},
    codePointRange{euc,  0x10000, 0x4FFFF},
    codePointRange{euc,  0x50000, 0x8FFFF},
    codePointRange{euc,  0x90000, 0xCFFFF},
    codePointRange{euc,  0xD0000, 0x10FFFF},
    codePointRange{jis,  0,       0xFFFF},
    codePointRange{jis,  0x10000, 0x4FFFF},
    codePointRange{jis,  0x50000, 0x8FFFF},
    codePointRange{jis,  0x90000, 0xCFFFF},
    codePointRange{jis,  0xD0000, 0x10FFFF}));
// clang-format on

// Every code point that the encoding writes, each after every kind of character
// that changes what comes next: ASCII, the JIS X 0201 Roman yen sign and
// overline, kana and kanji of JIS X 0208, half-width katakana where the encoding
// has them, a line feed and the character before it, and so followed by each of
// them too. In ISO-2022-JP that puts every character in every shift state and
// every shift state after every character.
std::string everyCharacterInEveryContext(outputEncoding encoding) {
    std::vector<std::string> before = {"", "a", "\\", "~", "\n", "¥", "‾", "あ", "漢"};
    if (encoding != jis) {
        before.insert(before.end(), {"ｱ", "\x1B"});
    }
    std::string text;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (isSurrogate(c) || !reference::convertWhole(reference::utf8Of(c), encoding)) {
            continue;
        }
        for (const std::string& first : before) {
            text += first + reference::utf8Of(c);
        }
    }
    return text;
}

class EveryContext : public testing::TestWithParam<outputEncoding> {};

TEST_P(EveryContext, GivesTheBytesOfTheIconvEncoderAndOfAWholeConversion) {
    const std::string text = everyCharacterInEveryContext(GetParam());
    ASSERT_GT(text.size(), 100000u);
    const auto expected =
        convertStreamed<reference::iconvEncodingSink>(text, GetParam(), text.size());
    ASSERT_TRUE(expected);
    EXPECT_EQ(expected, reference::convertWhole(text, GetParam()));
    for (std::size_t chunk :
         {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{4096}, text.size()}) {
        const auto converted = convertStreamed(text, GetParam(), chunk);
        ASSERT_TRUE(converted) << "chunk " << chunk;
        EXPECT_TRUE(expected == converted) << "chunk " << chunk; // megabytes: not printed
    }
}

INSTANTIATE_TEST_SUITE_P(Japanese, EveryContext, testing::Values(sjis, euc, jis));

TEST(EncoderTable, HoldsOnlyTheRowsOfTheCharactersMet) {
    stringSink out;
    encodingSink sink(sjis, out);
    EXPECT_EQ(0u, sink.tableRows());
    // ASCII never reaches the table; あい are one row, 漢, 字 and ｱ one each.
    ASSERT_TRUE(sink.put("ab,c\nあい漢字ｱ\nd"));
    EXPECT_EQ(encodingSink::result::ok, sink.finish());
    EXPECT_EQ(4u, sink.tableRows());
}

// Bytes that are no UTF-8, alone and inside runs of ASCII and of kana long
// enough for the quick ways through the loop: refused as iconv refuses them.
TEST(EncoderFailures, TextThatIsNotUtf8IsUnconvertible) {
    const std::string context = "<TD NOWRAP>あいうえお";
    for (const char* bad :
         {"\x80", "\xBF", "\xC0\xAF", "\xC1\xBF", "\xE0\x80\x80", "\xE0\x9F\xBF", "\xED\xA0\x80",
          "\xED\xBF\xBF",
          "\xE3\x81"
          "a",
          "\xE3"
          "aa",
          "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xF8\x88\x80\x80", "\xFF"}) {
        for (const outputEncoding encoding : {sjis, euc, jis}) {
            for (const std::string& text :
                 {std::string(bad), context + bad + context, context + context + bad}) {
                EXPECT_EQ(std::nullopt, convertOnce(text, encoding)) << text;
                EXPECT_EQ(std::nullopt, convertStreamed<reference::iconvEncodingSink>(
                                            text, encoding, text.size()))
                    << text;
            }
        }
    }
}

TEST(EncoderFailures, CharacterLeftUnfinishedAtTheEndIsUnconvertible) {
    stringSink out;
    encodingSink sink(sjis, out);
    // E3 81 are the first two bytes of a three-byte character. The put still succeeds, because the
    // next one could bring the third; only finish can tell that it never came.
    EXPECT_TRUE(sink.put("a\xE3\x81"));
    EXPECT_EQ(encodingSink::result::unconvertible, sink.finish());
}

TEST(EncoderFailures, FirstRefusedCharacterStopsEverything) {
    stringSink out;
    encodingSink sink(euc, out);
    EXPECT_FALSE(sink.put("ok\xF0\x9F\x8D\x8E"));
    // These letters have a form in EUC-JP, so the refusal comes from the state kept since the
    // first failure, which finish then reports unchanged.
    EXPECT_FALSE(sink.put("more"));
    EXPECT_EQ(encodingSink::result::unconvertible, sink.finish());
}

TEST(EncoderFailures, RefusingSinkIsReported) {
    plindar_test::refusingSink out({.bytes = 0});
    encodingSink sink(jis, out);
    // With so much text, put itself has to hand bytes on, so the refusal shows before finish is
    // called. Plain letters convert in any of the encodings, which leaves the sink as the one
    // cause of failure.
    const std::string big(3 << 20, 'a'); // larger than the converter's buffer
    EXPECT_FALSE(sink.put(big));
    EXPECT_EQ(encodingSink::result::sinkFailed, sink.state());
}

} // namespace
