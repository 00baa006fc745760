// Shows that the document is built as the add-on defines it, into memory, piece
// by piece, and that a sink that refuses bytes stops it.
#include "html_writer.h"

#include "files.h"
#include "reference_dialect.h"
#include "refusing_sink.h"

#include <gtest/gtest.h>

#include <string>

using plindar_core::buildDocument;
using plindar_core::stringSink;
using plindar_core::styleList;
using plindar_test::golden;
using plindar_test::refusingSink;
using reference::documentAround;

namespace {

std::string build(const std::string& text, std::optional<std::string_view> head = "head",
                  const std::string& prpty = "none", const std::string& encode = "UTF-8") {
    stringSink sink;
    EXPECT_TRUE(buildDocument(text, encode, head, styleList(prpty), sink));
    return sink.text;
}

TEST(HtmlWriter, WorkedExampleMatchesItsGoldenFile) {
    EXPECT_EQ(golden("worked-example.html"), build(golden("worked-example.csv")));
}

TEST(HtmlWriter, StyledWorkedExampleMatchesItsGoldenFile) {
    EXPECT_EQ(golden("worked-example-styled.html"),
              build(golden("worked-example.csv"), "head", "80;;#000000;b;;,40;right;#FF0000;;i;u"));
}

struct bodyCase {
    std::string expectedRows; // what stands between the head and the tail
    std::string text;
    std::string prpty;
    const char* what;
};

class HtmlWriterRows : public testing::TestWithParam<bodyCase> {};

TEST_P(HtmlWriterRows, WritesTheseRows) {
    const bodyCase& c = GetParam();
    EXPECT_EQ(documentAround("UTF-8", c.expectedRows), build(c.text, "head", c.prpty)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HtmlWriterRows,
    testing::Values(
        bodyCase{"<TR>\n<TH NOWRAP></TH>\n</TR>\n", "", "none", "empty input"},
        bodyCase{"<TR>\n<TH NOWRAP>h</TH>\n</TR>\n<TR>\n<TD NOWRAP>a</TD>\n</TR>\n", "h\na", "none",
                 "last line without a line feed"},
        bodyCase{"<TR>\n<TH NOWRAP>h</TH>\n</TR>\n<TR>\n<TD NOWRAP>a</TD>\n</TR>\n<TR>\n<TD "
                 "NOWRAP> </TD>\n</TR>\n",
                 "h\n\n\na\n\n \n", "none", "blank lines give no rows; a line of spaces does"},
        bodyCase{"<TR>\n<TH NOWRAP></TH>\n</TR>\n<TR>\n<TD NOWRAP>a</TD>\n</TR>\n", "\na\n", "none",
                 "leading blank line"},
        bodyCase{"<TR>\n<TH NOWRAP>h\r</TH>\n</TR>\n<TR>\n<TD NOWRAP>\r</TD>\n</TR>\n<TR>\n<TD "
                 "NOWRAP>a</TD>\n<TD NOWRAP>b\r</TD>\n</TR>\n",
                 "h\r\n\r\na,b\r\n", "none", "CR LF line ends keep the CR"},
        bodyCase{"<TR>\n<TH NOWRAP>\"x,y\"</TH>\n</TR>\n<TR>\n<TD NOWRAP>\"a,b\"</TD>\n<TD "
                 "NOWRAP>c</TD>\n</TR>\n",
                 "\"x,y\"\n\"a,b\",c\n", "none", "quotes stay with the style list none"},
        bodyCase{"<TR>\n<TH NOWRAP>\"x,y\"</TH>\n</TR>\n<TR>\n<TD NOWRAP>a,b</TD>\n<TD "
                 "NOWRAP>c</TD>\n</TR>\n",
                 "\"x,y\"\n\"a,b\",c\n", ";;#000000;;;,;;#000000;;;",
                 "data cells are unquoted with a style list, header cells are not"},
        bodyCase{"<TR>\n<TH NOWRAP>h</TH>\n</TR>\n<TR>\n<TD NOWRAP>\"a\nb\"</TD>\n</TR>\n",
                 "h\n\"a\nb\"\n", "none", "a quoted field spans two lines"},
        bodyCase{"<TR>\n<TH NOWRAP>a</TH>\n<TH NOWRAP>b</TH>\n</TR>\n<TR>\n<TD NOWRAP>1</TD>\n</"
                 "TR>\n<TR>\n<TD NOWRAP>1</TD>\n<TD NOWRAP>2</TD>\n<TD NOWRAP>3</TD>\n</TR>\n",
                 "a,b\n1\n1,2,3\n", "none", "rows of different lengths"},
        bodyCase{"<TR>\n<TH NOWRAP><B></TH>\n</TR>\n<TR>\n<TD NOWRAP>&<I></TD>\n</TR>\n",
                 "<B>\n&<I>\n", "none", "markup in fields is not escaped"},
        bodyCase{"<TR>\n<TH NOWRAP>dummy</TH>\n</TR>\n<TR>\n<TD NOWRAP>\"a\nb\"</TD>\n</"
                 "TR>\n<TR>\n<TD NOWRAP>dummy</TD>\n</TR>\n",
                 "dummy\n\"a\nb\"\ndummy\n", "none", "records that read dummy are kept"},
        bodyCase{"<TR>\n<TH WIDTH=\"9\" NOWRAP>h</TH>\n<TH NOWRAP>i</TH>\n</TR>\n<TR>\n<TD "
                 "WIDTH=\"9\" NOWRAP>a</TD>\n<TD NOWRAP>b</TD>\n</TR>\n",
                 "h,i\na,b\n", "9", "a column with no group and a group of one item"},
        bodyCase{"<TR>\n<TH NOWRAP>h</TH>\n</TR>\n<TR>\n<TD NOWRAP>5\",x\n</TD>\n</TR>\n",
                 "h\n5\",x\n", "none", "a field 5\" swallows the rest of the text"},
        // Runs of blank lines longer than a 64-byte block are skipped block by block.
        bodyCase{"<TR>\n<TH NOWRAP></TH>\n</TR>\n<TR>\n<TD NOWRAP>a</TD>\n</TR>\n",
                 std::string(300, '\n').append("a\n").append(300, '\n'), "none",
                 "an empty header row before and after long runs of blank lines"},
        bodyCase{"<TR>\n<TH WIDTH=\"9\" NOWRAP>h</TH>\n</TR>\n<TR>\n<TD WIDTH=\"9\" "
                 "NOWRAP>a</TD>\n</TR>\n",
                 std::string("h").append(200, '\n').append("a"), "9",
                 "a long run under a style list"},
        bodyCase{std::string("<TR>\n<TH NOWRAP>h</TH>\n</TR>\n<TR>\n<TD NOWRAP>\"")
                     .append(200, '\n')
                     .append("\"</TD>\n</TR>\n"),
                 std::string("h\n\"").append(200, '\n').append("\"\n"), "none",
                 "line feeds inside quotes stay in their field"}));

TEST(HtmlWriter, HeaderFlagAbsentMakesTheFirstRecordData) {
    EXPECT_EQ(documentAround("UTF-8", "<TR>\n<TD NOWRAP>a</TD>\n</TR>\n"),
              build("a\n", std::nullopt));
    EXPECT_EQ(documentAround("UTF-8", "<TR>\n<TH NOWRAP>a</TH>\n</TR>\n"), build("a\n", ""));
}

TEST(HtmlWriter, MetaLineDeclaresTheEncodingNameUnchanged) {
    const std::string document = build("", "head", "none", "Shift_JIS\"<x>");
    EXPECT_NE(std::string::npos,
              document.find("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                            "charset=Shift_JIS\"<x>\">\n"));
}

TEST(HtmlWriter, LargeFieldsAndManyRowsComeThroughWhole) {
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
    for (int k = 0; k < 200000; ++k) {
        text += "a,b,c\n";
    }
    refusingSink sink({.puts = 1});
    EXPECT_FALSE(buildDocument(text, "UTF-8", "head", styleList("none"), sink));
    EXPECT_EQ(2u, sink.puts); // nothing more is offered after the refusal
}

} // namespace
