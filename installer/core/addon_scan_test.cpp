// Shows which files the scan lists below a folder, and in what order.
#include "addon_scan.h"
#include "install_leftovers.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Shows the whole rule on one tree: hidden and "_" entries at the top and
// all below them skipped, "_" and "." names inside subfolders listed,
// package folders entered, links to folders (a loop among them) not entered,
// a link to a file listed, a dangling link skipped, name order depth first.
TEST(ScanAddonFolder, ListsFilesOfFixtureTree) {
    QTemporaryDir root(testHome() + "/scan-XXXXXX");
    const QString r = root.path();
    for (const char* file :
         {"Tool", "_pref", ".hidden", "_Hidden/Inner", ".git/config", "Sub/Tool", "Sub/_Tool",
          "Sub/.dot", "Sub/Deep/x", "App.app/Contents/MacOS/App", "App.app/Contents/Info.plist"}) {
        writeFile(r + "/" + file, file);
    }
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

class ScanEmptyTest : public testing::TestWithParam<emptyCase> {};

TEST_P(ScanEmptyTest, GivesEmptyList) {
    QTemporaryDir root(testHome() + "/empty-XXXXXX");
    for (const QString& file : GetParam().files) {
        writeFile(root.path() + "/" + file, "x");
    }
    ASSERT_TRUE(QDir().mkpath(root.path() + "/Folder/Inner"));
    EXPECT_TRUE(scanAddonFolder(root.path()).isEmpty()) << GetParam().what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ScanEmptyTest, testing::Values(
    emptyCase{"only subfolders",    {}},
    emptyCase{"only skipped names", {"_pref", ".DS_Store", "_a/b", ".c/d"}}));
// clang-format on

// Shows that a folder that is not there gives an empty list, and that an
// empty or relative path lists nothing of the working folder.
TEST(ScanAddonFolder, MissingFolderOrNoPathGivesEmptyList) {
    EXPECT_TRUE(scanAddonFolder(testHome() + "/no such folder").isEmpty());
    QTemporaryDir working(testHome() + "/working-XXXXXX");
    writeFile(working.path() + "/etc/passwd", "x");
    writeFile(working.path() + "/Tool", "x");
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    qint64 unlisted = -1;
    EXPECT_TRUE(scanAddonFolder(QString(), &unlisted).isEmpty());
    EXPECT_EQ(unlisted, 0);
    EXPECT_TRUE(scanAddonFolder("etc").isEmpty());
    EXPECT_TRUE(scanAddonFolder("./").isEmpty());
    ASSERT_TRUE(QDir::setCurrent(testHome()));
}

// A tree whose paths reach past the system's limit: the test removes it by
// folder descriptors, as no path reaches its bottom.
class UnlistedScanTest : public testing::Test {
protected:
    void TearDown() override { removeTree(root); }
    const QString root = testHome() + "/unlisted";
    const QByteArray rawRoot = QFile::encodeName(root);
};

// Shows that files whose names, or a folder's above them, are not UTF-8 and
// files whose paths are too long are left out and counted, one each, while
// names skipped on purpose (a top-level "_" or ".", a pass's copies in
// flight, Trash folders at any depth, the user's own one included, and all
// below them) are neither listed nor counted; the older short auxiliary
// shape is a name like any other.
TEST_F(UnlistedScanTest, CountsWhatCannotBeListed) {
    const QString inFlight = QString::fromStdString(auxiliaryName());
    const QString otherInFlight = QString::fromStdString(auxiliaryName());
    for (const QString& file :
         {QString("Tool"), QString("Sub/Tool"), QString("_skip/x"),
          QString("Sub/.installing-Ab12Z9"), QString("Sub/.installing-Qq0000/inner"),
          QString("Sub/.installing-short"), "Sub/" + inFlight, "Sub/" + otherInFlight + "/inner",
          QString("Sub/.Trash-0/files/x"), QString("Sub/.Trash-0/info/x.trashinfo"),
          QString("Sub/.Trash/0/files/y"), QString("Sub/Data/Trash/files/z"),
          QString("Sub/.Trash-x/kept")}) {
        writeFile(root + "/" + file, file.toUtf8());
    }
    // The user's own Trash, wherever XDG_DATA_HOME puts it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/Sub/Data"));
    ASSERT_TRUE(QDir().mkpath(root + "/Sub/bad"));
    writeRawFile(rawRoot + "/bad\xff", "top");
    writeRawFile(rawRoot + "/Sub/x\xfe\xfe", "inner");
    writeRawFile(rawRoot + "/_\xff", "skipped on purpose");
    ASSERT_EQ(mkdir(rawRoot + "/Sub/bad\xc0", 0755), 0);
    writeRawFile(rawRoot + "/Sub/bad\xc0/a", "below");
    writeRawFile(rawRoot + "/Sub/bad\xc0/b", "below");
    // Seventeen folders of 250 bytes pass 4,096 bytes of path on the way
    // down: the file beside the fifth is listed, the one at the bottom is not.
    const QStringList chain(17, QString(250, 'd'));
    ASSERT_TRUE(QDir().mkpath(root + "/Deep"));
    makeFolderChain(root + "/Deep", chain, "bottom");
    const QString fifth = QStringList(chain.mid(0, 5)).join('/');
    writeFile(root + "/Deep/" + fifth + "/near", "near");
    ASSERT_GT(rawRoot.size() + 6 + 17 * 251, PATH_MAX);

    qint64 unlisted = -1;
    const QStringList names = scanAddonFolder(root, &unlisted);
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(names, QStringList({"Deep/" + fifth + "/near", "Sub/.Trash-x/kept",
                                  "Sub/.installing-Ab12Z9", "Sub/.installing-Qq0000/inner",
                                  "Sub/.installing-short", "Sub/Tool", "Tool"}));
    EXPECT_EQ(unlisted, 5);
}

} // namespace
