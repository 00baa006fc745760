// Shows the desktop services on real files: the replacing copy with its
// permissions and date, the Trash under the temporary home, paths, the wait.
#include "desktop_services.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class desktopServicesTest : public testing::Test {
protected:
    QString path(const QString& name) const { return root.path() + "/" + name; }

    QTemporaryDir root{testHome() + "/services-XXXXXX"};
    desktopServices services;
};

const QDateTime someDate = QDateTime(QDate(2020, 5, 17), QTime(8, 30, 15, 250), Qt::UTC);

// Shows that a new copy takes the source's bytes, permissions and date.
TEST_F(desktopServicesTest, copyCarriesPermissionsAndDate) {
    writeFile(path("src"), "#!/bin/sh\n");
    ASSERT_TRUE(QFile::setPermissions(path("src"), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::ReadGroup |
                                                       QFile::ExeGroup | QFile::ReadOther));
    setFileDate(path("src"), someDate);

    QString reason;
    ASSERT_TRUE(services.replaceWithCopy(path("src"), path("dst"), &reason))
        << reason.toStdString();
    EXPECT_EQ(readFile(path("dst")), "#!/bin/sh\n");
    EXPECT_EQ(QFile::permissions(path("dst")), QFile::permissions(path("src")));
    EXPECT_EQ(services.creationDate(path("dst")), services.creationDate(path("src")));
    EXPECT_EQ(services.creationDate(path("dst")).value_or(QDateTime()), someDate);
    EXPECT_EQ(folderEntries(root.path()), QStringList({"dst", "src"}));
}

// Shows that a file and a link at the target are replaced, not written through.
TEST_F(desktopServicesTest, copyReplacesFileAndLink) {
    writeFile(path("src"), "new");
    writeFile(path("dst"), "old and longer");
    writeFile(path("other"), "other");
    ASSERT_TRUE(QFile::link(path("other"), path("link")));
    EXPECT_TRUE(services.replaceWithCopy(path("src"), path("dst")));
    EXPECT_TRUE(services.replaceWithCopy(path("src"), path("link")));
    EXPECT_EQ(readFile(path("dst")), "new");
    EXPECT_EQ(readFile(path("link")), "new");
    EXPECT_FALSE(QFileInfo(path("link")).isSymLink());
    EXPECT_EQ(readFile(path("other")), "other");
}

// Shows that a name as long as the file system allows still gets its copy.
TEST_F(desktopServicesTest, copyFitsLongestName) {
    const QString name(255, 'n');
    writeFile(path("src"), "long");
    QString reason;
    EXPECT_TRUE(services.replaceWithCopy(path("src"), path(name), &reason)) << reason.toStdString();
    EXPECT_EQ(readFile(path(name)), "long");
}

// Shows that a failed copy keeps the target and leaves no auxiliary file.
TEST_F(desktopServicesTest, failedCopyKeepsTarget) {
    writeFile(path("dst"), "installed");
    ASSERT_TRUE(QDir().mkpath(path("folder")));
    QString reason;
    EXPECT_FALSE(services.replaceWithCopy(path("missing"), path("dst"), &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(services.replaceWithCopy(path("dst"), path("folder"), &reason));
    EXPECT_EQ(reason, "a folder is in the way");
    EXPECT_EQ(readFile(path("dst")), "installed");
    EXPECT_EQ(folderEntries(root.path()), QStringList({"dst", "folder"}));
    EXPECT_TRUE(folderEntries(path("folder")).isEmpty());
}

// Shows the existence tests on a file, a folder, a link to a folder and
// nothing.
TEST_F(desktopServicesTest, existenceTests) {
    writeFile(path("file"), "x");
    ASSERT_TRUE(QDir().mkpath(path("dir")));
    ASSERT_TRUE(QFile::link(path("dir"), path("dirlink")));
    EXPECT_TRUE(services.fileExists(path("file")));
    EXPECT_FALSE(services.isFolder(path("file")));
    EXPECT_TRUE(services.isRealFolder(path("dir")));
    EXPECT_TRUE(services.isFolder(path("dirlink")));
    EXPECT_FALSE(services.isRealFolder(path("dirlink")));
    EXPECT_FALSE(services.fileExists(path("none")));
    EXPECT_FALSE(services.creationDate(path("none")).has_value());
}

// Shows that a folder is removed with its contents and a missing parent
// chain is made.
TEST_F(desktopServicesTest, removeAndCreateFolders) {
    writeFile(path("tree/a/b"), "x");
    EXPECT_TRUE(services.removeItem(path("tree")));
    EXPECT_FALSE(services.fileExists(path("tree")));
    EXPECT_TRUE(services.createDirectory(path("x/y/z")));
    EXPECT_TRUE(services.isRealFolder(path("x/y/z")));
    writeFile(path("plain"), "x");
    EXPECT_FALSE(services.createDirectory(path("plain/sub")));
}

// Shows that a file goes to the home trash with an info file whose Path=
// is the percent-encoded path it was trashed from.
TEST_F(desktopServicesTest, trashesIntoHomeTrash) {
    const QString file = path("tr\"ash\\ me é");
    writeFile(file, "bytes");
    QString reason;
    ASSERT_TRUE(services.moveToTrash(file, &reason)) << reason.toStdString();
    EXPECT_FALSE(services.fileExists(file));
    const QString trash = testHome() + "/.local/share/Trash";
    const QString trashed = trash + "/files/" + QFileInfo(file).fileName();
    EXPECT_EQ(readFile(trashed), "bytes");
    const QByteArray info = readFile(trash + "/info/" + QFileInfo(file).fileName() + ".trashinfo");
    const qsizetype start = info.indexOf("\nPath=");
    ASSERT_GE(start, 0) << info.toStdString();
    const QByteArray encoded = info.mid(start + 6, info.indexOf('\n', start + 1) - start - 6);
    EXPECT_EQ(QUrl::fromPercentEncoding(encoded), file);
    EXPECT_FALSE(encoded.contains('"') || encoded.contains('\\') || encoded.contains(' '));
}

// Shows that a missing file is not reported as trashed.
TEST_F(desktopServicesTest, trashingMissingFileFails) {
    QString reason;
    EXPECT_FALSE(services.moveToTrash(path("missing"), &reason));
    EXPECT_FALSE(reason.isEmpty());
}

// Shows that events are handled while the installer waits.
TEST_F(desktopServicesTest, waitKeepsEventLoopRunning) {
    bool handled = false;
    QTimer::singleShot(0, [&handled] { handled = true; });
    services.waitOneSecond();
    EXPECT_TRUE(handled);
}

struct standardizeCase {
    const char* path;
    const char* expected;
};

class standardizePathTest : public testing::TestWithParam<standardizeCase> {};

TEST_P(standardizePathTest, dropsEmptyAndDotAndResolvesDotDot) {
    EXPECT_EQ(desktopServices::standardizePath(GetParam().path), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(cases, standardizePathTest, testing::Values(
    standardizeCase{"/a/b/../Installer Item",                              "/a/Installer Item"},
    standardizeCase{"/a//b/./c/",                                          "/a/b/c"},
    standardizeCase{"/a/Tool.app/Contents/Resources/Installer Item/_pref", "/a/Tool.app/Contents/Resources/Installer Item/_pref"},
    standardizeCase{"/Users/tovi/Desktop/Installer Item",                  "/Users/tovi/Desktop/Installer Item"}));
// clang-format on

// Shows that the home folder is HOME.
TEST(desktopServices, homePathIsHome) {
    desktopServices services;
    EXPECT_EQ(services.homePath(), testHome());
}

} // namespace
