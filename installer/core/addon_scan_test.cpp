// Shows which files the scan lists below a folder, and in what order.
#include "addon_scan.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Shows the whole rule on one tree: hidden and "_" entries at the top and
// all below them skipped, "_" and "." names inside subfolders listed,
// package folders entered, links to folders (a loop among them) not entered,
// a link to a file listed, a dangling link skipped, name order depth first.
TEST(scanAddonFolder, listsFilesOfFixtureTree) {
    QTemporaryDir root(testHome() + "/scan-XXXXXX");
    const QString r = root.path();
    for (const char* file :
         {"Tool", "_pref", ".hidden", "_Hidden/Inner", ".git/config", "Sub/Tool", "Sub/_Tool",
          "Sub/.dot", "Sub/Deep/x", "App.app/Contents/MacOS/App", "App.app/Contents/Info.plist"})
        writeFile(r + "/" + file, file);
    ASSERT_TRUE(QDir().mkpath(r + "/Empty"));
    ASSERT_TRUE(QFile::link(r + "/Sub", r + "/Sub/loop"));
    ASSERT_TRUE(QFile::link(r + "/Tool", r + "/filelink"));
    ASSERT_TRUE(QFile::link(r + "/nothing", r + "/dangling"));

    EXPECT_EQ(scanAddonFolder(r),
              QStringList({"App.app/Contents/Info.plist", "App.app/Contents/MacOS/App", "Sub/.dot",
                           "Sub/Deep/x", "Sub/Tool", "Sub/_Tool", "Tool", "filelink"}));
}

struct emptyCase {
    const char* what;
    QStringList files;
};

class scanEmptyTest : public testing::TestWithParam<emptyCase> {};

TEST_P(scanEmptyTest, givesEmptyList) {
    QTemporaryDir root(testHome() + "/empty-XXXXXX");
    for (const QString& file : GetParam().files)
        writeFile(root.path() + "/" + file, "x");
    ASSERT_TRUE(QDir().mkpath(root.path() + "/Folder/Inner"));
    EXPECT_TRUE(scanAddonFolder(root.path()).isEmpty()) << GetParam().what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(cases, scanEmptyTest, testing::Values(
    emptyCase{"only subfolders",    {}},
    emptyCase{"only skipped names", {"_pref", ".DS_Store", "_a/b", ".c/d"}}));
// clang-format on

// Shows that a folder that is not there gives an empty list.
TEST(scanAddonFolder, missingFolderGivesEmptyList) {
    EXPECT_TRUE(scanAddonFolder(testHome() + "/no such folder").isEmpty());
}

} // namespace
