// Shows the desktop services on real files: the replacing copy with its
// permissions and date, a folder in the way sent to the Trash, the Trash
// under the temporary home, paths, the home folder.
#include "desktop_services.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class DesktopServicesTest : public testing::Test {
protected:
    QString path(const QString& name) const { return root.path() + "/" + name; }

    QTemporaryDir root{testHome() + "/services-XXXXXX"};
    desktopServices services;
};

const QDateTime someDate = QDateTime(QDate(2020, 5, 17), QTime(8, 30, 15, 250), Qt::UTC);

// Shows that a new copy takes the source's bytes, permissions and date.
TEST_F(DesktopServicesTest, CopyCarriesPermissionsAndDate) {
    writeFile(path("src"), "#!/bin/sh\n");
    ASSERT_TRUE(QFile::setPermissions(path("src"), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::ReadGroup |
                                                       QFile::ExeGroup | QFile::ReadOther));
    setFileDate(path("src"), someDate);

    QString reason;
    ASSERT_EQ(services.replaceWithCopy(path("src"), path("dst"), &reason), replaceOutcome::replaced)
        << reason.toStdString();
    EXPECT_EQ(readFile(path("dst")), "#!/bin/sh\n");
    EXPECT_EQ(QFile::permissions(path("dst")), QFile::permissions(path("src")));
    EXPECT_EQ(services.creationDate(path("dst")), services.creationDate(path("src")));
    EXPECT_EQ(services.creationDate(path("dst")).value_or(QDateTime()), someDate);
    EXPECT_EQ(folderEntries(root.path()), QStringList({"dst", "src"}));
}

// Shows that a file and a link at the target are replaced, not written through.
TEST_F(DesktopServicesTest, CopyReplacesFileAndLink) {
    writeFile(path("src"), "new");
    writeFile(path("dst"), "old and longer");
    writeFile(path("other"), "other");
    ASSERT_TRUE(QFile::link(path("other"), path("link")));
    EXPECT_EQ(services.replaceWithCopy(path("src"), path("dst")), replaceOutcome::replaced);
    EXPECT_EQ(services.replaceWithCopy(path("src"), path("link")), replaceOutcome::replaced);
    EXPECT_EQ(readFile(path("dst")), "new");
    EXPECT_EQ(readFile(path("link")), "new");
    EXPECT_FALSE(QFileInfo(path("link")).isSymLink());
    EXPECT_EQ(readFile(path("other")), "other");
}

// Shows that a name as long as the file system allows still gets its copy.
TEST_F(DesktopServicesTest, CopyFitsLongestName) {
    const QString name(255, 'n');
    writeFile(path("src"), "long");
    QString reason;
    EXPECT_EQ(services.replaceWithCopy(path("src"), path(name), &reason), replaceOutcome::replaced)
        << reason.toStdString();
    EXPECT_EQ(readFile(path(name)), "long");
}

struct copyFailureCase {
    const char* what;
    const char* source;
    const char* target;
    const char* reason; // the system's own text where the system refused
};

class FailedCopyTest : public DesktopServicesTest,
                       public testing::WithParamInterface<copyFailureCase> {};

// Shows that a failed copy keeps the target, gives its reason and leaves no
// auxiliary file, with the copy unnamed until whole or named from the
// start; a named pipe as the source is refused, not waited on.
TEST_P(FailedCopyTest, KeepsTargetAndLeavesNothing) {
    const copyFailureCase& c = GetParam();
    writeFile(path("dst"), "installed");
    ASSERT_TRUE(QDir().mkpath(path("folder")));
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    const QStringList entries = folderEntries(root.path());
    for (const auxiliaryKind kind :
         {auxiliaryKind::unnamedWherePossible, auxiliaryKind::namedOnly}) {
        services.setAuxiliaryKind(kind);
        QString reason;
        EXPECT_EQ(services.replaceWithCopy(path(c.source), path(c.target), &reason),
                  replaceOutcome::failed)
            << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
        EXPECT_EQ(readFile(path("dst")), "installed") << c.what;
        EXPECT_EQ(folderEntries(root.path()), entries) << c.what;
        EXPECT_TRUE(folderEntries(path("folder")).isEmpty()) << c.what;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, FailedCopyTest, testing::Values(
    copyFailureCase{"missing source",      "missing", "dst",           "No such file or directory"},
    copyFailureCase{"source a pipe",       "pipe",    "dst",           "not a regular file"},
    copyFailureCase{"source a folder",     "folder",  "dst",           "not a regular file"},
    copyFailureCase{"folder at target",    "dst",     "folder",        "a folder is in the way"},
    copyFailureCase{"target folder gone",  "dst",     "missing/dst",   "No such file or directory"}));
// clang-format on

// Shows that a copy reports its bytes as they go over, and that a cancelled
// one fails with its reason, keeps the target (a file or a folder) and
// leaves nothing, unnamed or named.
TEST_F(DesktopServicesTest, CopyFollowsProgressAndCancels) {
    const QByteArray bytes(3 * 1024 * 1024 + 5, 'b');
    writeFile(path("src"), bytes);
    copyProgress followed;
    ASSERT_EQ(services.replaceWithCopy(path("src"), path("dst"), nullptr, &followed),
              replaceOutcome::replaced);
    EXPECT_EQ(followed.total, bytes.size());
    EXPECT_EQ(followed.copied, bytes.size());
    EXPECT_EQ(readFile(path("dst")), bytes);

    writeFile(path("dst"), "installed");
    writeFile(path("Tool/inside"), "x");
    const QStringList entries = folderEntries(root.path());
    for (const auxiliaryKind kind :
         {auxiliaryKind::unnamedWherePossible, auxiliaryKind::namedOnly}) {
        services.setAuxiliaryKind(kind);
        copyProgress cancelled;
        cancelled.cancelled = true;
        QString reason;
        EXPECT_EQ(services.replaceWithCopy(path("src"), path("dst"), &reason, &cancelled),
                  replaceOutcome::failed);
        EXPECT_EQ(reason, "Operation canceled");
        EXPECT_EQ(services.replaceFolderWithCopy(path("src"), path("Tool"), &reason, &cancelled),
                  replaceOutcome::failed);
        EXPECT_EQ(reason, "Operation canceled");
        EXPECT_EQ(cancelled.copied, 0);
        EXPECT_EQ(readFile(path("dst")), "installed");
        EXPECT_EQ(readFile(path("Tool/inside")), "x");
        EXPECT_EQ(folderEntries(root.path()), entries);
        EXPECT_FALSE(QFile::exists(testHome() + "/.local/share/Trash"));
    }
}

// Shows that the copy named from the start, the fallback where the system
// has no unnamed files, gives the same copy and leaves nothing else.
TEST_F(DesktopServicesTest, NamedCopyGivesSameCopy) {
    writeFile(path("src"), "bytes");
    setFileDate(path("src"), someDate);
    writeFile(path("dst"), "old");
    services.setAuxiliaryKind(auxiliaryKind::namedOnly);
    QString reason;
    ASSERT_EQ(services.replaceWithCopy(path("src"), path("dst"), &reason), replaceOutcome::replaced)
        << reason.toStdString();
    EXPECT_EQ(readFile(path("dst")), "bytes");
    EXPECT_EQ(fileDate(path("dst")), someDate);
    EXPECT_EQ(folderEntries(root.path()), QStringList({"dst", "src"}));
}

// Shows that a folder in the way goes to the Trash whole, with an info file
// that puts it back at its own path, and that the copy then takes its place;
// a copy that fails leaves the folder where it was, and a Trash that
// refuses the folder leaves it too, the add-on not installed; neither leaves
// anything beside.
TEST_F(DesktopServicesTest, FolderInTheWayGoesToTheTrash) {
    const QString trash = testHome() + "/.local/share/Trash";
    writeFile(path("src"), "new");
    writeFile(path("Tool/inside"), "x");
    QString reason;
    EXPECT_EQ(services.replaceFolderWithCopy(path("missing"), path("Tool"), &reason),
              replaceOutcome::failed);
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_EQ(readFile(path("Tool/inside")), "x");
    EXPECT_EQ(folderEntries(root.path()), QStringList({"Tool", "src"}));
    EXPECT_FALSE(QFile::exists(trash));

    // A file where the Trash would be: it cannot be made.
    writeFile(testHome() + "/.local/share/Trash", "in the way");
    EXPECT_EQ(services.replaceFolderWithCopy(path("src"), path("Tool"), &reason),
              replaceOutcome::notTrashed);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(readFile(path("Tool/inside")), "x");
    EXPECT_EQ(folderEntries(root.path()), QStringList({"Tool", "src"}));
    ASSERT_TRUE(QFile::remove(trash));

    ASSERT_EQ(services.replaceFolderWithCopy(path("src"), path("Tool"), &reason),
              replaceOutcome::replaced)
        << reason.toStdString();
    EXPECT_EQ(readFile(path("Tool")), "new");
    EXPECT_EQ(folderEntries(root.path()), QStringList({"Tool", "src"}));
    EXPECT_EQ(readFile(trash + "/files/Tool/inside"), "x");
    EXPECT_EQ(trashInfoPath(trash + "/info/Tool.trashinfo"), path("Tool"));
}

// Shows that a copy meant for the place a folder left takes it only while
// it is empty: where something has come meanwhile, that stays and the copy
// is not left beside it.
TEST_F(DesktopServicesTest, CopyTakesOnlyAnEmptyPlace) {
    writeFile(path("src"), "new");
    for (const auxiliaryKind kind :
         {auxiliaryKind::unnamedWherePossible, auxiliaryKind::namedOnly}) {
        stagedCopy copy(path("Tool"), kind);
        ASSERT_TRUE(copy.copyFrom(path("src"))) << copy.errorText().toStdString();
        writeFile(path("Tool"), "came meanwhile");
        EXPECT_FALSE(copy.takeEmptyPlace());
        EXPECT_EQ(copy.errorText(), "File exists");
        EXPECT_EQ(readFile(path("Tool")), "came meanwhile");
        EXPECT_EQ(folderEntries(root.path()), QStringList({"Tool", "src"}));
        ASSERT_TRUE(QFile::remove(path("Tool")));
    }
    stagedCopy copy(path("Tool"));
    ASSERT_TRUE(copy.copyFrom(path("src")));
    EXPECT_TRUE(copy.takeEmptyPlace());
    EXPECT_EQ(readFile(path("Tool")), "new");
}

// Shows the existence tests on a file, a folder, a link to a folder and
// nothing.
TEST_F(DesktopServicesTest, ExistenceTests) {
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

// Shows that a missing parent chain is made, and none through a file.
TEST_F(DesktopServicesTest, CreateFolders) {
    EXPECT_TRUE(services.createDirectory(path("x/y/z")));
    EXPECT_TRUE(services.isRealFolder(path("x/y/z")));
    writeFile(path("plain"), "x");
    EXPECT_FALSE(services.createDirectory(path("plain/sub")));
}

// Shows that a file goes to the home trash with an info file whose Path=
// is the percent-encoded path it was trashed from.
TEST_F(DesktopServicesTest, TrashesIntoHomeTrash) {
    const QString file = path("tr\"ash\\ me é");
    writeFile(file, "bytes");
    QString reason;
    ASSERT_TRUE(services.moveToTrash(file, &reason)) << reason.toStdString();
    EXPECT_FALSE(services.fileExists(file));
    const QString trash = testHome() + "/.local/share/Trash";
    const QString trashed = trash + "/files/" + QFileInfo(file).fileName();
    EXPECT_EQ(readFile(trashed), "bytes");
    const QString info = trash + "/info/" + QFileInfo(file).fileName() + ".trashinfo";
    EXPECT_EQ(trashInfoPath(info), file);
    const QByteArray text = readFile(info);
    const qsizetype start = text.indexOf("\nPath=");
    ASSERT_GE(start, 0) << text.toStdString();
    const QByteArray encoded = text.mid(start + 6, text.indexOf('\n', start + 1) - start - 6);
    EXPECT_FALSE(encoded.contains('"') || encoded.contains('\\') || encoded.contains(' '));
}

// Shows that a missing file is not reported as trashed.
TEST_F(DesktopServicesTest, TrashingMissingFileFails) {
    QString reason;
    EXPECT_FALSE(services.moveToTrash(path("missing"), &reason));
    EXPECT_FALSE(reason.isEmpty());
}

struct standardizeCase {
    const char* path;
    const char* expected;
};

class StandardizePathTest : public testing::TestWithParam<standardizeCase> {};

TEST_P(StandardizePathTest, DropsEmptyAndDotAndResolvesDotDot) {
    EXPECT_EQ(desktopServices::standardizePath(GetParam().path), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, StandardizePathTest, testing::Values(
    standardizeCase{"/a/b/../Installer Item",                              "/a/Installer Item"},
    standardizeCase{"/a//b/./c/",                                          "/a/b/c"},
    standardizeCase{"/a/Tool.app/Contents/Resources/Installer Item/_pref", "/a/Tool.app/Contents/Resources/Installer Item/_pref"},
    standardizeCase{"/Users/tovi/Desktop/Installer Item",                  "/Users/tovi/Desktop/Installer Item"}));
// clang-format on

// Shows that the home folder is HOME.
TEST(DesktopServices, HomePathIsHome) {
    desktopServices services;
    EXPECT_EQ(services.homePath(), testHome());
}

} // namespace
