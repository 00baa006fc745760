// Shows that the settings file gives the stored subfolder exactly, or says
// why it cannot be used, never reading past its end.
#include "installer_pref.h"
#include "test_support.h"
#include <gtest/gtest.h>

namespace {

// One row of the table: a whole settings file and the single outcome it must give. The rows reach
// the test through GetParam.
struct parseCase {
    // Added to each check's message, because the generated test names tell the rows apart by
    // number alone.
    const char* what;
    // The complete file, both length bytes included, so a row can also hold lengths that promise
    // more than follows.
    QByteArray data;
    // A QString (index 0) for a usable file, a prefProblem (index 1) for a refused one.
    std::variant<QString, prefProblem> expected;
};

// Takes the size by hand because some rows hold a NUL, where a plain conversion from the literal
// would stop: bytes("\x00\xff" "abc", 5) would shrink to an empty array and merely repeat the
// empty file row. Size must match the literal. Literals are split after an escape such as "\x05"
// because a hex escape swallows every hex digit that follows, here the "ab".
QByteArray bytes(const char* text, qsizetype size) {
    return QByteArray(text, size);
}

class ParseInstallerPrefTest : public testing::TestWithParam<parseCase> {};

// The cut-short rows exercise the parser's bounds arithmetic. For "subfolder cut short" the first
// length 1 puts the second length byte at offset 2; it says 5, so 2 + 1 + 5 = 8 bytes are needed
// and 6 are there, which gives tooShort.
TEST_P(ParseInstallerPrefTest, GivesSubfolderOrProblem) {
    const parseCase& c = GetParam();
    const auto parsed = parseInstallerPref(c.data);
    // Must be an ASSERT: it leaves the test when the kinds differ, as std::get below would throw
    // on the wrong alternative.
    ASSERT_EQ(parsed.index(), c.expected.index()) << c.what;
    if (const QString* subfolder = std::get_if<QString>(&c.expected)) {
        // Compares the text exactly, so turning ":" into "/" or dropping a leading byte order mark
        // would fail here.
        EXPECT_EQ(std::get<QString>(parsed), *subfolder) << c.what;
    } else {
        // The reason counts, not just the refusal: ".." passes the check for a named subfolder, so
        // only the parent check can refuse it.
        EXPECT_EQ(std::get<prefProblem>(parsed), std::get<prefProblem>(c.expected)) << c.what;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ParseInstallerPrefTest, testing::Values(
    parseCase{"plain",                             prefBytes("Host", "Host:Add-ons"),             QString("Host:Add-ons")},
    parseCase{"empty first string",                prefBytes("", "Host"),                         QString("Host")},
    parseCase{"colons kept as stored",             prefBytes("x", ":Host:"),                      QString(":Host:")},
    parseCase{"slash kept",                        prefBytes("x", "Host/Add-ons"),                QString("Host/Add-ons")},
    parseCase{"bytes after the subfolder ignored", prefBytes("x", "Host") + bytes("\xff\0zz", 4), QString("Host")},
    parseCase{"first string not UTF-8",            prefBytes("\xff\xfe\xc0", "Host"),             QString("Host")},
    parseCase{"length byte 200 is unsigned",       prefBytes(QByteArray(200, 'a'), "Host"),       QString("Host")},
    parseCase{"255-byte subfolder",                prefBytes("", QByteArray(255, 'b')),           QString(QByteArray(255, 'b'))},
    parseCase{"non-ASCII subfolder",               prefBytes("x", "ホスト:追加"),                 QString::fromUtf8("ホスト:追加")},
    parseCase{"byte order mark kept",              prefBytes("x", "\xef\xbb\xbfHost"),            QChar(0xFEFF) + QString("Host")},
    parseCase{"three dots are a name",             prefBytes("x", "...:..a"),                     QString("...:..a")},
    parseCase{"a dot beside a name",               prefBytes("x", ".:Host:."),                    QString(".:Host:.")},
    parseCase{"empty file",                        QByteArray(),                                  prefProblem::tooShort},
    parseCase{"first string cut short",            bytes("\x05" "ab", 3),                         prefProblem::tooShort},
    parseCase{"no second length byte",             bytes("\x02" "ab", 3),                         prefProblem::tooShort},
    parseCase{"subfolder cut short",               bytes("\x01" "a\x05" "Hos", 6),                prefProblem::tooShort},
    parseCase{"length 255 with less data",         bytes("\x00\xff" "abc", 5),                    prefProblem::tooShort},
    parseCase{"invalid byte",                      prefBytes("x", "Ho\xffst"),                    prefProblem::notUtf8},
    parseCase{"truncated sequence",                prefBytes("x", "Host\xe3\x81"),                prefProblem::notUtf8},
    parseCase{"overlong slash",                    prefBytes("x", "a\xc0\xaf"),                   prefProblem::notUtf8},
    parseCase{"surrogate",                         prefBytes("x", "a\xed\xa0\x80"),               prefProblem::notUtf8},
    parseCase{"NUL inside",                        prefBytes("x", bytes("Host\0x", 6)),           prefProblem::nulCharacter},
    parseCase{"dot dot alone",                     prefBytes("x", ".."),                          prefProblem::parentComponent},
    parseCase{"dot dot after colon",               prefBytes("x", "Host:..:..:x"),                prefProblem::parentComponent},
    parseCase{"dot dot after slash",               prefBytes("x", "Host/../x"),                   prefProblem::parentComponent},
    parseCase{"trailing dot dot",                  prefBytes("x", "Host:.."),                     prefProblem::parentComponent},
    parseCase{"empty subfolder",                   prefBytes("Host", ""),                         prefProblem::noSubfolder},
    parseCase{"a colon alone",                     prefBytes("x", ":"),                           prefProblem::noSubfolder},
    parseCase{"a slash alone",                     prefBytes("x", "/"),                           prefProblem::noSubfolder},
    parseCase{"a dot alone",                       prefBytes("x", "."),                           prefProblem::noSubfolder},
    parseCase{"only separators and dots",          prefBytes("x", ".::/.:"),                      prefProblem::noSubfolder}));
// clang-format on

struct pathCase {
    // The subfolder in its stored form, with ":" or "/" between components.
    const char* destPath;
    // Empty components are not collapsed: "" leaves the slash before the subfolder and the one
    // after it side by side.
    const char* expected;
};

class DestinationFolderPathTest : public testing::TestWithParam<pathCase> {};

// Calls the path function directly, without the parser, so the table can hold "", which
// parseInstallerPref refuses as noSubfolder.
TEST_P(DestinationFolderPathTest, JoinsHomeAndSubfolder) {
    // The home path has no final "/", since the function adds its own.
    EXPECT_EQ(destinationFolderPath("/home/u", QString::fromUtf8(GetParam().destPath)),
              QString::fromUtf8(GetParam().expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, DestinationFolderPathTest, testing::Values(
    pathCase{"Host",         "/home/u/Library/Application Support/Host/"},
    pathCase{"Host:Add-ons", "/home/u/Library/Application Support/Host/Add-ons/"},
    pathCase{"",             "/home/u/Library/Application Support//"},
    pathCase{":Host",        "/home/u/Library/Application Support//Host/"},
    pathCase{"Host:",        "/home/u/Library/Application Support/Host//"},
    pathCase{"a:b/c",        "/home/u/Library/Application Support/a/b/c/"}));
// clang-format on

} // namespace
