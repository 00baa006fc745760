// Shows the texts the style list gives each column's cells: what each of the
// six items adds and when it counts, groups past the end of the list, and
// missing items, which add nothing.
#include "style_list.h"

#include <gtest/gtest.h>

#include <string>

using plindar_core::styleList;

namespace {

struct columnCase {
    std::string prpty;
    std::size_t column;
    std::string header, data, opening, closing;
};

class StyleList : public testing::TestWithParam<columnCase> {};

TEST_P(StyleList, GivesTheCellTextsOfTheColumn) {
    const columnCase& c = GetParam();
    const styleList styles(c.prpty);
    EXPECT_FALSE(styles.isNone());
    EXPECT_EQ(c.header, styles.headerAttributes(c.column)) << c.prpty;
    EXPECT_EQ(c.data, styles.dataAttributes(c.column)) << c.prpty;
    EXPECT_EQ(c.opening, styles.openingMarkup(c.column)) << c.prpty;
    EXPECT_EQ(c.closing, styles.closingMarkup(c.column)) << c.prpty;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, StyleList, testing::Values(
    columnCase{"80;;#000000;b;;,40;right;#FF0000;;i;u", 0, " WIDTH=\"80\"",   " WIDTH=\"80\"",                 "<B>",                             "</B>"},
    columnCase{"80;;#000000;b;;,40;right;#FF0000;;i;u", 1, " WIDTH=\"40\"",   " WIDTH=\"40\" ALIGN=\"right\"", "<FONT COLOR=\"#FF0000\"><I><U>",  "</U></I></FONT>"},
    // Groups beyond the list give a column nothing.
    columnCase{"80;;#000000;b;;",                       1, "",                "",                              "",                                ""},
    columnCase{";;#000000;;;",                          0, "",                "",                              "",                                ""},
    columnCase{"0;;#000000;;;",                         0, " WIDTH=\"0\"",    " WIDTH=\"0\"",                  "",                                ""},
    columnCase{" 80;;#000000; b;I;U",                   0, " WIDTH=\" 80\"",  " WIDTH=\" 80\"",                "",                                ""},
    columnCase{";;;;;",                                 0, "",                "",                              "<FONT COLOR=\"\">",               "</FONT>"},
    columnCase{";;#000;;;",                             0, "",                "",                              "<FONT COLOR=\"#000\">",           "</FONT>"},
    columnCase{";;black;b;i;u",                         0, "",                "",                              "<FONT COLOR=\"black\"><B><I><U>", "</U></I></B></FONT>"},
    columnCase{"50%;<x>;#000000;bold;B;u;extra;b",      0, " WIDTH=\"50%\"",  " WIDTH=\"50%\" ALIGN=\"<x>\"",  "<U>",                             "</U>"},
    // Missing items are absent: no colour item means no FONT element.
    columnCase{"",                                      0, "",                "",                              "",                                ""},
    columnCase{"80",                                    0, " WIDTH=\"80\"",   " WIDTH=\"80\"",                 "",                                ""},
    columnCase{"80;left",                               0, " WIDTH=\"80\"",   " WIDTH=\"80\" ALIGN=\"left\"",  "",                                ""},
    columnCase{"80;left;;b",                            0, " WIDTH=\"80\"",   " WIDTH=\"80\" ALIGN=\"left\"",  "<FONT COLOR=\"\"><B>",            "</B></FONT>"},
    columnCase{",;;red;;;",                             0, "",                "",                              "",                                ""},
    columnCase{",;;red;;;",                             1, "",                "",                              "<FONT COLOR=\"red\">",            "</FONT>"},
    columnCase{"None",                                  0, " WIDTH=\"None\"", " WIDTH=\"None\"",               "",                                ""},
    // Every group counts, empty ones too, and of a group's items only the first six.
    columnCase{"1;a;#1;b;i;u;x;y,2,,",                  0, " WIDTH=\"1\"",    " WIDTH=\"1\" ALIGN=\"a\"",      "<FONT COLOR=\"#1\"><B><I><U>",    "</U></I></B></FONT>"},
    columnCase{"1;a;#1;b;i;u;x;y,2,,",                  1, " WIDTH=\"2\"",    " WIDTH=\"2\"",                  "",                                ""},
    columnCase{"1;a;#1;b;i;u;x;y,2,,",                  3, "",                "",                              "",                                ""}));
// clang-format on

TEST(StyleListNone, OnlyTheExactTextTurnsStylesOff) {
    const styleList none("none");
    EXPECT_TRUE(none.isNone());
    EXPECT_EQ("", none.headerAttributes(0));
    EXPECT_EQ("", none.dataAttributes(0));
    EXPECT_EQ("", none.openingMarkup(0));
    EXPECT_EQ("", none.closingMarkup(0));
    EXPECT_FALSE(styleList("NONE").isNone());
    EXPECT_FALSE(styleList("none ").isNone());
    // Any other text is a style list: "NONE" is one group whose width is "NONE".
    EXPECT_EQ(" WIDTH=\"NONE\"", styleList("NONE").headerAttributes(0));
}

} // namespace
