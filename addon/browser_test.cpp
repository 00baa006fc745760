// Shows that pages as plindar writes them read right in a real browser: every
// character that an encoding's table writes comes back from headless Chromium's
// DOM as itself or as the look-alike that the manual page names, and a styled
// page keeps its markup, under every encoding name a host may give.
#include "encoder.h"
#include "headless_browser.h"
#include "plindar_run.h"
#include "whole_conversion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using plindar_core::outputEncoding;
using plindar_test::domCell;
using plindar_test::tempFolder;
using reference::utf8Of;

namespace {

// Whether plindar writes the character in the encoding: the C library's table
// takes it and the encoder, which refuses what that table would write unfaithfully,
// takes it too.
bool isWritten(char32_t cp, outputEncoding encoding, iconv_t table) {
    std::string utf8 = utf8Of(cp);
    char* in = utf8.data();
    std::size_t inLeft = utf8.size();
    char out[16];
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    const bool taken = iconv(table, &in, &inLeft, &outPtr, &outLeft) != std::size_t(-1);
    iconv(table, nullptr, nullptr, nullptr, nullptr);
    if (!taken) {
        return false;
    }
    plindar_core::stringSink converted;
    plindar_core::encodingSink sink(encoding, converted);
    return sink.put(utf8) && sink.finish() == plindar_core::encodingSink::result::ok;
}

// A page of characters: those of [first, last] that plindar writes in the
// encoding, taking every step-th code point.
struct pageCase {
    const char* encode;
    char32_t first;
    char32_t last;
    char32_t step;
};

void PrintTo(const pageCase& page, std::ostream* out) {
    *out << page.encode << " from U+" << std::hex << std::uppercase
         << static_cast<unsigned>(page.first) << " to U+" << static_cast<unsigned>(page.last);
}

// The characters of the page, each one field of the CSV text. Printable ASCII but
// the quote and the comma, which are the dialect's own, and every character from
// U+0080 on that the table writes. Line ends and control characters are left
// out: the HTML parser, not the encoding, decides what becomes of them.
std::vector<char32_t> charactersOf(const pageCase& page) {
    const outputEncoding encoding = plindar_core::selectEncoding(page.encode);
    const iconv_t table = iconv_open(plindar_core::converterName(encoding), "UTF-8");
    EXPECT_NE(reinterpret_cast<iconv_t>(-1), table);
    std::vector<char32_t> characters;
    for (char32_t cp = page.first; cp <= page.last; cp += page.step) {
        const bool ascii = cp >= 0x20 && cp < 0x7F && cp != '"' && cp != ',';
        const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        if (ascii || (cp >= 0x80 && !surrogate && isWritten(cp, encoding, table))) {
            characters.push_back(cp);
        }
    }
    iconv_close(table);
    return characters;
}

// The look-alikes that the manual page names: what a browser shows in place of
// a character, by encoding name. The Japanese tables' JIS X 0208 codes of these
// six are read as the full-width forms or the parallel sign.
// clang-format off
constexpr std::pair<char32_t, char32_t> jisX0208LookAlikes[] = {
    {0x00A2, 0xFFE0}, // cent sign: full-width cent sign
    {0x00A3, 0xFFE1}, // pound sign: full-width pound sign
    {0x00AC, 0xFFE2}, // not sign: full-width not sign
    {0x2016, 0x2225}, // double vertical line: parallel to
    {0x2212, 0xFF0D}, // minus sign: full-width hyphen-minus
    {0x301C, 0xFF5E}, // wave dash: full-width tilde
};
// clang-format on

std::map<char32_t, char32_t> lookAlikesIn(std::string_view encode) {
    if (encode == "UTF-8") {
        return {};
    }
    std::map<char32_t, char32_t> lookAlikes(std::begin(jisX0208LookAlikes),
                                            std::end(jisX0208LookAlikes));
    if (encode == "JIS") {
        return lookAlikes; // the yen sign and the overline have JIS X 0201 Roman codes there
    }
    // The yen sign and the overline are written as the backslash and tilde bytes.
    lookAlikes.insert({{0xA5, 0x5C}, {0x203E, 0x7E}});
    if (encode == "Shift-JIS") {
        lookAlikes.insert({0x2014, 0x2015}); // code page 932 writes the em dash as the bar
    }
    return lookAlikes;
}

// "U+00A5 ¥ as U+005C \\" per line, for a reader of a failure.
std::string describe(const std::map<char32_t, std::string>& shown) {
    std::string lines;
    for (const auto& [cp, text] : shown) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X ", static_cast<unsigned>(cp));
        lines += code + utf8Of(cp) + " as";
        for (const char32_t c : reference::codePoints(text)) {
            std::snprintf(code, sizeof code, " U+%04X", static_cast<unsigned>(c));
            lines += code;
        }
        lines += " " + text + "\n";
    }
    return lines;
}

class BrowserTest : public testing::Test {
protected:
    void SetUp() override {
        chromium = plindar_test::findChromium();
        if (!chromium.empty()) {
            return;
        }
        // CI installs Chromium with the rest (scripts/setup): there its absence is a fault.
        if (const char* ci = std::getenv("CI"); ci != nullptr && *ci != '\0') {
            FAIL() << "chromium is not on PATH and CHROMIUM is not set";
        }
        GTEST_SKIP() << "chromium is not on PATH and CHROMIUM is not set: bash scripts/setup";
    }

    // The cells of the page that plindar writes for csv under the options, as the
    // browser reads it; empty (and a failure) when either did not run.
    std::vector<domCell> browse(const std::string& csv, const std::vector<std::string>& options) {
        std::vector<std::string> args = {folder / "page.html"};
        args.insert(args.end(), options.begin(), options.end());
        const plindar_test::runResult run = plindar_test::runPlindar(args, csv);
        EXPECT_EQ(0, run.exitStatus);
        EXPECT_EQ("", run.err);
        const std::optional<std::string> dom =
            plindar_test::dumpDom(chromium, folder / "page.html", folder / "browser");
        EXPECT_TRUE(dom) << plindar_test::readFile(folder / "browser/chromium.log").value_or("");
        return dom ? plindar_test::cellsOf(*dom) : std::vector<domCell>{};
    }

    std::string chromium;
    tempFolder folder;
};

class BrowserCharacters : public BrowserTest, public testing::WithParamInterface<pageCase> {};

TEST_P(BrowserCharacters, EachShowsAsItselfOrItsDocumentedLookAlike) {
    const pageCase& page = GetParam();
    const std::vector<char32_t> characters = charactersOf(page);
    ASSERT_FALSE(characters.empty());
    std::string csv = "h";
    for (std::size_t i = 0; i < characters.size(); ++i) {
        csv += i % 64 == 0 ? "\n" : ",";
        csv += utf8Of(characters[i]);
    }
    const std::vector<domCell> cells = browse(csv + "\n", {page.encode});
    ASSERT_EQ(characters.size() + 1, cells.size());

    const std::map<char32_t, char32_t> documented = lookAlikesIn(page.encode);
    std::map<char32_t, std::string> expected;
    std::map<char32_t, std::string> shown;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char32_t cp = characters[i];
        const std::string text = plindar_test::textOf(cells[i + 1].inner);
        if (text != utf8Of(cp)) {
            shown.emplace(cp, text);
        }
        if (const auto lookAlike = documented.find(cp); lookAlike != documented.end()) {
            expected.emplace(cp, utf8Of(lookAlike->second));
        }
    }
    EXPECT_EQ(expected, shown) << "shown:\n" << describe(shown);
}

// The Japanese tables whole; UTF-8, which has no table, over the whole of the
// first plane in pages of a size a browser loads in seconds, and over the other
// planes every 65th code point, so that each continuation byte takes every value.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, BrowserCharacters, testing::Values(
    pageCase{"Shift-JIS", 0x20,    0xFFFF,   1},
    pageCase{"EUC",       0x20,    0xFFFF,   1},
    pageCase{"JIS",       0x20,    0xFFFF,   1},
    pageCase{"UTF-8",     0x20,    0x1FFF,   1},
    pageCase{"UTF-8",     0x2000,  0x3FFF,   1},
    pageCase{"UTF-8",     0x4000,  0x5FFF,   1},
    pageCase{"UTF-8",     0x6000,  0x7FFF,   1},
    pageCase{"UTF-8",     0x8000,  0x9FFF,   1},
    pageCase{"UTF-8",     0xA000,  0xBFFF,   1},
    pageCase{"UTF-8",     0xC000,  0xDFFF,   1},
    pageCase{"UTF-8",     0xE000,  0xFFFF,   1},
    pageCase{"UTF-8",     0x10000, 0x8FFFF,  65},
    pageCase{"UTF-8",     0x90000, 0x10FFFF, 65}));
// clang-format on

class BrowserStyles : public BrowserTest, public testing::WithParamInterface<std::string> {};

// Each header cell takes its column's width alone; each data cell its width and
// alignment, and the FONT, B, I and U around its unquoted text, nested so.
TEST_P(BrowserStyles, MarkupAndTextComeBackAsWrittenUnderEveryName) {
    const std::string csv = "品名,数量,産地,備考\nりんご,3,青森,\"甘い, 赤い\"\n";
    const std::string styles =
        "120;;#000000;b;;,80;right;#C00000;;i;,;center;#000000;;;u,50%;left;#0000FF;b;i;u";
    // clang-format off
    const std::vector<domCell> expected = {
        {"th", " width=\"120\" nowrap=\"\"",                  "品名"},
        {"th", " width=\"80\" nowrap=\"\"",                   "数量"},
        {"th", " nowrap=\"\"",                                "産地"},
        {"th", " width=\"50%\" nowrap=\"\"",                  "備考"},
        {"td", " width=\"120\" nowrap=\"\"",                  "<b>りんご</b>"},
        {"td", " width=\"80\" align=\"right\" nowrap=\"\"",   "<font color=\"#C00000\"><i>3</i></font>"},
        {"td", " align=\"center\" nowrap=\"\"",               "<u>青森</u>"},
        {"td", " width=\"50%\" align=\"left\" nowrap=\"\"",   "<font color=\"#0000FF\"><b><i><u>甘い, 赤い</u></i></b></font>"}};
    // clang-format on
    const std::vector<domCell> cells = browse(csv, {GetParam(), "head", styles});
    ASSERT_EQ(expected.size(), cells.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].tag, cells[i].tag) << "cell " << i;
        EXPECT_EQ(expected[i].attributes, cells[i].attributes) << "cell " << i;
        EXPECT_EQ(expected[i].inner, cells[i].inner) << "cell " << i;
    }
}

// The names of the table, UTF-8 labels, and names that browsers would read as
// another encoding or as none, which the META line replaces by "UTF-8".
INSTANTIATE_TEST_SUITE_P(Table, BrowserStyles,
                         testing::Values("Shift-JIS", "EUC", "JIS", "UTF-8", "utf8", "Shift_JIS",
                                         "EUC-JP", "latin1", "", "utf-8\"><B>"));

// A field with ESC, SO and SI in it, written over an earlier page: the new page
// shows it as text, closing tags and the next cell intact, where those bytes
// switch nothing; in ISO-2022-JP, whose reader would take them as its own
// escapes and show the rest of the page as kanji, there is no new page and the
// earlier one stays.
struct escapeCase {
    const char* encode;
    std::vector<std::string> cells; // the texts the browser shows, header first
};

void PrintTo(const escapeCase& row, std::ostream* out) {
    *out << row.encode;
}

class BrowserEscapes : public BrowserTest, public testing::WithParamInterface<escapeCase> {};

TEST_P(BrowserEscapes, ShowAsTextOrLeaveTheEarlierPage) {
    const std::string page = folder / "page.html";
    ASSERT_EQ(0, plindar_test::runPlindar({page, GetParam().encode}, "h\nearlier\n").exitStatus);
    const std::optional<std::string> earlier = plindar_test::readFile(page);
    ASSERT_TRUE(earlier);

    const std::vector<domCell> cells = browse("h\na\x1B$B,b\x0E,c\x0F\n", {GetParam().encode});
    std::vector<std::string> texts;
    for (const domCell& cell : cells) {
        texts.push_back(plindar_test::textOf(cell.inner));
    }
    EXPECT_EQ(GetParam().cells, texts);
    if (GetParam().cells.back() == "earlier") {
        EXPECT_EQ(earlier, plindar_test::readFile(page));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, BrowserEscapes, testing::Values(
    escapeCase{"UTF-8",     {"h", "a\x1B$B", "b\x0E", "c\x0F"}},
    escapeCase{"Shift-JIS", {"h", "a\x1B$B", "b\x0E", "c\x0F"}},
    escapeCase{"EUC",       {"h", "a\x1B$B", "b\x0E", "c\x0F"}},
    escapeCase{"JIS",       {"h", "earlier"}}));
// clang-format on

} // namespace
