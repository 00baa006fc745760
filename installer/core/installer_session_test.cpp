// Shows that the launch read of the settings file fills destPath and
// destFullPath and shows the path, or shows why the file cannot be used and
// then lets no pass run.
#include "addon_copy.h"
#include "installer_pref.h"
#include "installer_session.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The launch read of a settings file pref in a fresh item folder; no pref,
// no file.
class LoadInstallerPrefTest : public testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&session, &installerSession::destPathLoaded,
                         [this](const QString& text) { shown << text; });
    }
    void load(const std::optional<QByteArray>& pref) {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(root.path() + "/Installer Item"));
        if (pref) {
            writeFile(root.path() + "/Installer Item/_pref", *pref);
        }
        services.setBundlePath(root.path() + "/VESKAInstaller");
        session.loadInstallerPref();
    }

    QTemporaryDir root{testHome() + "/load-XXXXXX"};
    desktopServices services;
    installerSession session{services};
    // What the window's destPathField would show.
    QStringList shown;
};

struct usableCase {
    const char* what;
    QByteArray pref;
    const char* destPath;
    const char* fullPathEnd; // after the home folder
};

class UsablePrefTest : public LoadInstallerPrefTest,
                       public testing::WithParamInterface<usableCase> {};

TEST_P(UsablePrefTest, FillsPathsAndShowsThem) {
    const usableCase& c = GetParam();
    load(c.pref);
    ASSERT_EQ(shown.size(), 1) << c.what;
    EXPECT_EQ(session.destPath, QString::fromUtf8(c.destPath)) << c.what;
    EXPECT_EQ(session.destFullPath, testHome() + QString::fromUtf8(c.fullPathEnd)) << c.what;
    EXPECT_EQ(shown.front(), session.destFullPath);
    EXPECT_TRUE(session.prefProblemText.isEmpty());
    EXPECT_TRUE(session.canRunPass());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, UsablePrefTest, testing::Values(
    usableCase{"nested",       prefBytes("Host", "Host:Add-ons"), "Host:Add-ons", "/Library/Application Support/Host/Add-ons/"},
    usableCase{"leading colon", prefBytes("Host", ":Host"),       ":Host",        "/Library/Application Support//Host/"}));
// clang-format on

struct unusableCase {
    const char* what;
    std::optional<QByteArray> pref;
    const char* problem; // the end of the problem text
};

class UnusablePrefTest : public LoadInstallerPrefTest,
                         public testing::WithParamInterface<unusableCase> {};

TEST_P(UnusablePrefTest, ExplainsAndLetsNoPassRun) {
    const unusableCase& c = GetParam();
    load(c.pref);
    ASSERT_EQ(shown.size(), 1) << c.what;
    EXPECT_TRUE(session.destPath.isEmpty()) << c.what;
    EXPECT_TRUE(session.destFullPath.isEmpty()) << c.what;
    EXPECT_FALSE(session.canRunPass());
    EXPECT_EQ(shown.front(), session.prefProblemText);
    EXPECT_EQ(session.prefProblemText,
              QString("The settings file \"_pref\" cannot be used: ") + c.problem)
        << c.what;
    EXPECT_FALSE(session.prefProblemText.contains('\n'));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, UnusablePrefTest, testing::Values(
    unusableCase{"missing",   std::nullopt,                          "it cannot be read at any of its three places."},
    unusableCase{"short",     QByteArray("\x09" "ab", 3),            "it is shorter than its length bytes say."},
    unusableCase{"not UTF-8", prefBytes("x", "\xff"),                "its destination folder is not valid UTF-8."},
    unusableCase{"NUL",       prefBytes("x", QByteArray("a\0b", 3)), "its destination folder holds a NUL character."},
    unusableCase{"parent",    prefBytes("x", "..:..:Desktop"),       "its destination folder holds a \"..\" component."},
    unusableCase{"empty",     prefBytes("x", ""),                    "its destination folder names no folder below \"Application Support\"."},
    unusableCase{"colon",     prefBytes("x", ":"),                   "its destination folder names no folder below \"Application Support\"."},
    unusableCase{"too large", prefBytes("x", "Host") + QByteArray(installerPrefMaxSize, ' '), "it is larger than 64 KiB."}));
// clang-format on

struct homeCase {
    const char* what;
    const char* home; // "$root" stands for the test's folder; null: HOME unset
    const char* problem;
};

class UnusableHomeTest : public LoadInstallerPrefTest,
                         public testing::WithParamInterface<homeCase> {};

// Shows that a home folder that is empty, relative or no folder makes the
// settings unusable, with a reason of one line, and lets no pass run: no
// destination "//Library/..." at the root, nor one below the working folder.
TEST_P(UnusableHomeTest, ExplainsAndLetsNoPassRun) {
    const homeCase& c = GetParam();
    const QByteArray testHomeBytes = qgetenv("HOME");
    writeFile(root.path() + "/a file", "not a folder");
    qputenv("HOME", QByteArray(c.home).replace("$root", QFile::encodeName(root.path())));
    load(prefBytes("x", "Host"));
    qputenv("HOME", testHomeBytes);
    ASSERT_EQ(shown.size(), 1) << c.what;
    EXPECT_FALSE(session.canRunPass()) << c.what;
    EXPECT_TRUE(session.destFullPath.isEmpty()) << c.what;
    EXPECT_EQ(shown.front(), session.prefProblemText);
    EXPECT_EQ(session.prefProblemText, QString("There is no destination folder: ") +
                                           QString(c.problem).replace("$root", root.path()))
        << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, UnusableHomeTest, testing::Values(
    homeCase{"empty",    "",              "the home folder is unknown (HOME is empty or unset)."},
    homeCase{"relative", "home",          "the home folder \"home\" is not an absolute path."},
    homeCase{"missing",  "$root/missing", "the home folder \"$root/missing\" is not a folder."},
    homeCase{"a file",   "$root/a file",  "the home folder \"$root/a file\" is not a folder."}));
// clang-format on

// Shows that a named pipe as "_pref" is refused with its reason at once,
// not waited on.
TEST_F(LoadInstallerPrefTest, NamedPipeIsRefused) {
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir().mkpath(root.path() + "/Installer Item"));
    const QByteArray pipe = QFile::encodeName(root.path() + "/Installer Item/_pref");
    ASSERT_EQ(mkfifo(pipe.constData(), 0600), 0);
    alarm(30); // a read that blocks fails the test here
    load(std::nullopt);
    alarm(0);
    EXPECT_FALSE(session.canRunPass());
    EXPECT_EQ(session.prefProblemText,
              "The settings file \"_pref\" cannot be used: it is not a regular file.");
}

// Shows that with an unusable settings file no pass touches anything or
// shows a sheet, however it is called: not the add-ons of the list's names
// in the working folder either, where an empty destination would lead.
TEST(LoadInstallerPref, UnusableFileStopsBothPasses) {
    QTemporaryDir root(testHome() + "/stop-XXXXXX");
    writeFile(root.path() + "/Installer Item/Tool", "tool");
    writeFile(root.path() + "/working/Tool", "not an add-on");
    ASSERT_TRUE(QDir::setCurrent(root.path() + "/working"));
    desktopServices services;
    services.setBundlePath(root.path() + "/VESKAInstaller");
    listController list(services);
    list.getInstallerItem();
    ASSERT_EQ(list.getAddonCount(), 1);
    recordingSheetHost sheets;
    installerSession session(services);
    session.listCntl = &list;
    session.sheetHost = &sheets;
    session.loadInstallerPref();

    session.itemInstall();
    session.itemInstallPost();
    session.itemUninstall();
    QString reason;
    EXPECT_EQ(fileDeleteAndCopy(services, session.destFullPath, root.path() + "/Installer Item",
                                "Tool", &reason),
              addonOutcome::failed);
    EXPECT_EQ(reason, "there is no destination folder.");
    runEventsUntil([] { return false; });
    EXPECT_TRUE(sheets.sheets.empty());
    EXPECT_FALSE(session.finFlg);
    EXPECT_FALSE(QDir(testHome() + "/Library").exists());
    EXPECT_EQ(folderEntries(root.path() + "/working"), QStringList({"Tool"}));
    EXPECT_EQ(readFile(root.path() + "/working/Tool"), "not an add-on");
    EXPECT_FALSE(QDir(testHome() + "/.local/share/Trash").exists());
}

} // namespace
