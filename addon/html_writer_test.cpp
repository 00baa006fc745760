// Shows the rows the writer makes of the records (header row, blank lines,
// quotes, style lists, large fields), written into memory piece by piece; that
// the document is the same wherever the text is cut into parts, and that a long
// field goes on while it is still coming; and that a sink that refuses bytes
// stops it.
#include "html_writer.h"

#include "files.h"
#include "reference_dialect.h"
#include "refusing_sink.h"
#include "string_sink.h"
#include "whole_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using plindar_core::buildDocument;
using plindar_core::documentBuilder;
using plindar_core::stringSink;
using plindar_core::styleList;
using plindar_test::golden;
using plindar_test::refusingSink;
using reference::documentAround;

namespace {

// Takes the whole text in one call through buildDocument. Only the presence of head matters to
// these tests, so the default "head" stands for any flag and std::nullopt turns the header row
// off.
std::string build(const std::string& text, std::optional<std::string_view> head = "head",
                  const std::string& prpty = "none", const std::string& encode = "UTF-8") {
    stringSink sink;
    // The styleList is a temporary that lives until this full expression ends, so it outlasts the
    // call that uses it. EXPECT rather than ASSERT, because a function that returns a value cannot
    // use ASSERT; on a refusal the caller still gets what the sink took.
    EXPECT_TRUE(buildDocument(text, encode, head, styleList(prpty), sink));
    return sink.text;
}

// csv and document are names that golden() turns into contents when the test runs; prpty is the
// style list itself.
struct goldenCase {
    const char* csv;
    const char* prpty;
    const char* document; // the golden file the document must equal
};

class HtmlWriterGolden : public testing::TestWithParam<goldenCase> {};

TEST_P(HtmlWriterGolden, MatchesItsGoldenFile) {
    const goldenCase& c = GetParam();
    EXPECT_EQ(golden(c.document), build(golden(c.csv), "head", c.prpty)) << c.document;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, HtmlWriterGolden, testing::Values(
    goldenCase{"worked-example.csv", "none",                                   "worked-example.html"},
    goldenCase{"worked-example.csv", "80;;#000000;b;;,40;right;#FF0000;;i;u", "worked-example-styled.html"}));
// clang-format on

struct bodyCase {
    const char* what;
    std::string text;
    std::string prpty;
    std::string expectedRows; // what stands between the head and the tail
};

// Each case gives only the rows, and documentAround puts the fixed head and tail about them. The
// header flag is present in all of them, which is why even the empty text expects a header row
// with one empty cell.
class HtmlWriterRows : public testing::TestWithParam<bodyCase> {};

TEST_P(HtmlWriterRows, WritesTheseRows) {
    const bodyCase& c = GetParam();
    EXPECT_EQ(documentAround("UTF-8", c.expectedRows), build(c.text, "head", c.prpty)) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, HtmlWriterRows, testing::Values(
    bodyCase{"empty input", "", "none", "<TR>\n<TH NOWRAP></TH>\n</TR>\n"},
    bodyCase{"last line without a line feed", "h\na", "none", "<TR>\n<TH NOWRAP>h</TH>\n</TR>\n<TR>\n<TD NOWRAP>a</TD>\n</TR>\n"},
    bodyCase{"blank lines give no rows; a line of spaces does", "h\n\n\na\n\n \n", "none", "<TR>\n<TH NOWRAP>h</TH>\n</TR>\n<TR>\n<TD NOWRAP>a</TD>\n</TR>\n<TR>\n<TD NOWRAP> </TD>\n</TR>\n"},
    bodyCase{"leading blank line", "\na\n", "none", "<TR>\n<TH NOWRAP></TH>\n</TR>\n<TR>\n<TD NOWRAP>a</TD>\n</TR>\n"},
    bodyCase{"CR LF line ends keep the CR", "h\r\n\r\na,b\r\n", "none", "<TR>\n<TH NOWRAP>h\r</TH>\n</TR>\n<TR>\n<TD NOWRAP>\r</TD>\n</TR>\n<TR>\n<TD NOWRAP>a</TD>\n<TD NOWRAP>b\r</TD>\n</TR>\n"},
    bodyCase{"quotes stay with the style list none", "\"x,y\"\n\"a,b\",c\n", "none", "<TR>\n<TH NOWRAP>\"x,y\"</TH>\n</TR>\n<TR>\n<TD NOWRAP>\"a,b\"</TD>\n<TD NOWRAP>c</TD>\n</TR>\n"},
    bodyCase{"data cells are unquoted with a style list, header cells are not", "\"x,y\"\n\"a,b\",c\n", ";;#000000;;;,;;#000000;;;", "<TR>\n<TH NOWRAP>\"x,y\"</TH>\n</TR>\n<TR>\n<TD NOWRAP>a,b</TD>\n<TD NOWRAP>c</TD>\n</TR>\n"},
    bodyCase{"a quoted field spans two lines", "h\n\"a\nb\"\n", "none", "<TR>\n<TH NOWRAP>h</TH>\n</TR>\n<TR>\n<TD NOWRAP>\"a\nb\"</TD>\n</TR>\n"},
    bodyCase{"rows of different lengths", "a,b\n1\n1,2,3\n", "none", "<TR>\n<TH NOWRAP>a</TH>\n<TH NOWRAP>b</TH>\n</TR>\n<TR>\n<TD NOWRAP>1</TD>\n</TR>\n<TR>\n<TD NOWRAP>1</TD>\n<TD NOWRAP>2</TD>\n<TD NOWRAP>3</TD>\n</TR>\n"},
    bodyCase{"markup in fields is not escaped", "<B>\n&<I>\n", "none", "<TR>\n<TH NOWRAP><B></TH>\n</TR>\n<TR>\n<TD NOWRAP>&<I></TD>\n</TR>\n"},
    bodyCase{"records that read dummy are kept", "dummy\n\"a\nb\"\ndummy\n", "none", "<TR>\n<TH NOWRAP>dummy</TH>\n</TR>\n<TR>\n<TD NOWRAP>\"a\nb\"</TD>\n</TR>\n<TR>\n<TD NOWRAP>dummy</TD>\n</TR>\n"},
    bodyCase{"a column with no group and a group of one item", "h,i\na,b\n", "9", "<TR>\n<TH WIDTH=\"9\" NOWRAP>h</TH>\n<TH NOWRAP>i</TH>\n</TR>\n<TR>\n<TD WIDTH=\"9\" NOWRAP>a</TD>\n<TD NOWRAP>b</TD>\n</TR>\n"},
    bodyCase{"a field 5\" swallows the rest of the text", "h\n5\",x\n", "none", "<TR>\n<TH NOWRAP>h</TH>\n</TR>\n<TR>\n<TD NOWRAP>5\",x\n</TD>\n</TR>\n"},
    // Runs of blank lines longer than a 64-byte block are skipped block by block.
    bodyCase{"an empty header row before and after long runs of blank lines", std::string(300, '\n').append("a\n").append(300, '\n'), "none", "<TR>\n<TH NOWRAP></TH>\n</TR>\n<TR>\n<TD NOWRAP>a</TD>\n</TR>\n"},
    bodyCase{"a long run under a style list", std::string("h").append(200, '\n').append("a"), "9", "<TR>\n<TH WIDTH=\"9\" NOWRAP>h</TH>\n</TR>\n<TR>\n<TD WIDTH=\"9\" NOWRAP>a</TD>\n</TR>\n"},
    bodyCase{"line feeds inside quotes stay in their field", std::string("h\n\"").append(200, '\n').append("\"\n"), "none", std::string("<TR>\n<TH NOWRAP>h</TH>\n</TR>\n<TR>\n<TD NOWRAP>\"").append(200, '\n').append("\"</TD>\n</TR>\n")}));
// clang-format on

struct partsCase {
    // Holds no expected document: the test works it out from text, prpty and head, so a new case
    // needs only an input whose cuts are of interest.
    const char* what;
    std::string text;
    std::string prpty;
    bool head = true;
};

class HtmlWriterParts : public testing::TestWithParam<partsCase> {};

// The document of the text put in parts that end at the given offsets.
std::string builtInParts(const partsCase& c, const std::vector<std::size_t>& ends) {
    // Declared before the builder, and so destroyed after it: the builder goes on using the list
    // through every put and finish, and a temporary passed to its constructor would be gone by the
    // first put.
    const styleList styles(c.prpty);
    stringSink sink;
    // Both arms have to name the optional: a string literal and std::nullopt have no common type
    // for the conditional.
    documentBuilder document("UTF-8", c.head ? std::optional<std::string_view>("h") : std::nullopt,
                             styles, sink);
    // The offsets must not decrease nor pass the end of the text. A smaller end would make end -
    // start wrap round, and substr would then give the whole rest too early. For "ab" and the ends
    // 0, 1, 2 the parts are "", "a", "b" and, after the loop, "".
    std::size_t start = 0;
    for (const std::size_t end : ends) {
        EXPECT_TRUE(document.put(std::string_view(c.text).substr(start, end - start)));
        start = end;
    }
    // What follows the last cut; empty when that cut is the end of the text, so an empty part has
    // to be accepted and change nothing.
    EXPECT_TRUE(document.put(std::string_view(c.text).substr(start)));
    // Must come before sink.text is read, since the builder may still hold buffered bytes until
    // then.
    EXPECT_TRUE(document.finish());
    return sink.text;
}

TEST_P(HtmlWriterParts, GiveTheDocumentOfTheWholeText) {
    const partsCase& c = GetParam();
    const std::string expected = reference::document(
        c.text, "UTF-8", c.head ? std::optional<std::string_view>("h") : std::nullopt, c.prpty);
    std::vector<std::size_t> everyByte;
    // The bound is inclusive, so the cuts at 0 and at the size give an empty first and an empty
    // last part. A text of n bytes is built n + 1 times, the empty text once. ASSERT stops at the
    // first bad cut instead of reporting every later one.
    for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
        ASSERT_EQ(expected, builtInParts(c, {cut})) << c.what << ", cut at " << cut;
        everyByte.push_back(cut);
    }
    // One builder now crosses a part's end after each byte, so state carried over several ends in
    // a row is tried too, which a single cut cannot do.
    EXPECT_EQ(expected, builtInParts(c, everyByte)) << c.what << ", a part for every byte";
}

// Two column groups, parted by the comma, of six items each, some left empty. Any list but "none"
// here also has data cells unquoted, so the cases that use it try the unquoting across cuts.
const std::string styled = "9;;#000000;b;;,;right;#C00000;;i;u";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, HtmlWriterParts, testing::Values(
    partsCase{"inside UTF-8 sequences", "名前,値\nりんご,¥120\n", "none"},
    partsCase{"inside UTF-8 sequences of styled cells", "名前,値\nりんご,¥120\n", styled},
    partsCase{"inside a doubled quote of a styled cell", "h\n\"a\"\"b\",\"\"\"\"\n\"\"\"\n", styled},
    partsCase{"after a lone quote of a styled cell", "h\na\"b,c\"\n\"x\"y\"", styled},
    partsCase{"header cells keep their quotes", "\"a\"\"b\",c\"\nx\n", styled},
    partsCase{"right after the header record", "h1,h2\na,b\n", "none"},
    partsCase{"inside runs of blank lines", "h\n" + std::string(150, '\n') + "a\n" + std::string(130, '\n'), "none"},
    partsCase{"inside a leading run of blank lines, whole blocks of them", std::string(128, '\n') + "a", "none"},
    partsCase{"inside blank lines with no header flag", "\n\n\na\n\nb", "none", false},
    partsCase{"at line feeds in and out of quotes", "h\n\"a\nb\",c\n\"\n\"\n\n", "none"},
    partsCase{"inside a quote that is never closed", "h\n\"a,b\nc\n\nd", styled},
    partsCase{"at CR LF line ends", "h\r\n\r\na,b\r\n", "none"},
    partsCase{"in the empty text", "", "none"},
    partsCase{"inside fields longer than a block", "h\n" + std::string(200, 'x') + ",y\n\"" + std::string(100, ',') + "\"", "none"}));
// clang-format on

// Shows that a field is written while it is still coming, whatever its length:
// what the builder holds back is never more than its buffer, and pairs of quotes
// cut by the parts' ends still come out as one quote each.
TEST(HtmlWriter, ALongFieldGoesOnWhileItIsComing) {
    // With "none" the quotes stay and the field comes out at full length; with the style list each
    // pair shrinks to one quote, so about half of it does.
    for (const std::string& prpty : {std::string("none"), styled}) {
        const std::string start = "h\n1,\"";
        std::string field;
        // Four million bytes, some fifteen times the 256 KiB allowed for below, so a builder that
        // waited for the closing quote would fail the check in the loop.
        for (int k = 0; k < 2'000'000; ++k) {
            field += "\"\"";
        }
        const styleList styles(prpty);
        stringSink sink;
        documentBuilder document("UTF-8", "head", styles, sink);
        ASSERT_TRUE(document.put(start));
        // Parts of an odd size, so that the quote pairs straddle their ends.
        constexpr std::size_t part = 65'535;
        for (std::size_t at = 0; at < field.size(); at += part) {
            ASSERT_TRUE(document.put(std::string_view(field).substr(at, part)));
            // The bytes put so far, the last part being shorter than the others.
            const std::size_t given = start.size() + std::min(at + part, field.size());
            const std::size_t cells = prpty == "none" ? given : given / 2;
            // The allowance is added on the left because subtracting it from cells would wrap for
            // the first parts. With "none", five parts make 5 + 327,675 = 327,680 bytes given, so
            // at least 65,536 must have reached the sink. Markup counts as well, which only
            // loosens the bound.
            EXPECT_GE(sink.text.size() + (std::size_t{256} << 10), cells) << prpty << " at " << at;
        }
        ASSERT_TRUE(document.put("\"\n"));
        ASSERT_TRUE(document.finish());
        EXPECT_EQ(build(start + field + "\"\n", "head", prpty), sink.text) << prpty;
    }
}

TEST(HtmlWriter, HeaderFlagAbsentMakesTheFirstRecordData) {
    EXPECT_EQ(documentAround("UTF-8", "<TR>\n<TD NOWRAP>a</TD>\n</TR>\n"),
              build("a\n", std::nullopt));
    // An empty string is still a flag that is there, unlike std::nullopt above, so the same record
    // becomes a header row.
    EXPECT_EQ(documentAround("UTF-8", "<TR>\n<TH NOWRAP>a</TH>\n</TR>\n"), build("a\n", ""));
}

TEST(HtmlWriter, MetaLineDeclaresTheEncodingNameUnchanged) {
    // The quote and angle brackets are in the name because escaping would alter them.
    const std::string document = build("", "head", "none", "Shift_JIS\"<x>");
    EXPECT_NE(std::string::npos,
              document.find("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                            "charset=Shift_JIS\"<x>\">\n"));
}

TEST(HtmlWriter, LargeFieldsAndManyRowsComeThroughWhole) {
    // 3 MiB, twelve times the largest chunk, so the field cannot fit in the buffer; the short rows
    // after it add 47 bytes each, 4.7 million in all.
    const std::string big(3 << 20, 'x');
    std::string text = "h\n" + big + "\n";
    std::string rows = "<TR>\n<TH NOWRAP>h</TH>\n</TR>\n<TR>\n<TD NOWRAP>" + big + "</TD>\n</TR>\n";
    for (int k = 0; k < 100000; ++k) {
        text += "a,b\n";
        rows += "<TR>\n<TD NOWRAP>a</TD>\n<TD NOWRAP>b</TD>\n</TR>\n";
    }
    EXPECT_EQ(documentAround("UTF-8", rows), build(text));
}

TEST(HtmlWriter, StopsWhenTheSinkRefuses) {
    std::string text;
    // Each record becomes a row of 65 bytes, 13 million in all. At 256 KiB a chunk that takes at
    // least fifty puts, so the refusal comes long before the document's end.
    for (int k = 0; k < 200000; ++k) {
        text += "a,b,c\n";
    }
    // Takes one put and refuses the next; the count of 2 expected below is those two.
    refusingSink sink({.puts = 1});
    EXPECT_FALSE(buildDocument(text, "UTF-8", "head", styleList("none"), sink));
    EXPECT_EQ(2u, sink.puts); // nothing more is offered after the refusal
}

} // namespace
