// Shows that the launch read of the settings file fills destPath and
// destFullPath and shows the path, or shows why the file cannot be used and
// then lets no pass run.
#include "installer_session.h"
#include "test_support.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Records what the window's destPathField would show.
class fieldSession : public installerSession {
public:
    using installerSession::installerSession;
    // Keeps each text in call order, so a test can check how often the field was set as well as
    // what it showed.
    QStringList shown;

protected:
    void showDestPath(const QString& text) override { shown << text; }
};

// One settings file and what loading it should give. A null problem marks the file as usable and
// selects the path checks; otherwise only problem is compared and the two path fields stay null.
struct loadCase {
    const char* what;
    bool writePref;
    QByteArray pref;
    const char* destPath;    // expected, when usable
    const char* fullPathEnd; // expected after the home folder, when usable
    const char* problem;     // expected end of the problem text, when unusable
};

class loadInstallerPrefTest : public testing::TestWithParam<loadCase> {};

// Builds a bundle folder of its own for each case, loads the settings once, then checks either the
// two paths or the problem text, together with whether a pass may run.
TEST_P(loadInstallerPrefTest, fillsPathsOrExplains) {
    const loadCase& c = GetParam();
    QTemporaryDir root(testHome() + "/load-XXXXXX");
    // Made even when no file is written, so the "missing" case lacks only the file and not its
    // folder.
    ASSERT_TRUE(QDir().mkpath(root.path() + "/Installer Item"));
    if (c.writePref)
        writeFile(root.path() + "/Installer Item/_pref", c.pref);

    desktopServices services;
    services.setBundlePath(root.path() + "/VESKAInstaller");
    fieldSession session(services);
    session.loadInstallerPref();

    // One text is expected on success and on failure alike; the assertion also guards the front()
    // calls below, which need a non-empty list.
    ASSERT_EQ(session.shown.size(), 1) << c.what;
    if (!c.problem) {
        EXPECT_EQ(session.destPath, QString::fromUtf8(c.destPath)) << c.what;
        // The colons of destPath become slashes below Application Support: "Host:Add-ons" ends in
        // "Host/Add-ons/". An empty destPath adds nothing between two slashes, hence the double
        // slash that case expects.
        EXPECT_EQ(session.destFullPath, testHome() + QString::fromUtf8(c.fullPathEnd)) << c.what;
        EXPECT_EQ(session.shown.front(), session.destFullPath);
        EXPECT_TRUE(session.prefProblemText.isEmpty());
        EXPECT_TRUE(session.canRunPass());
        return;
    }
    EXPECT_TRUE(session.destPath.isEmpty()) << c.what;
    EXPECT_TRUE(session.destFullPath.isEmpty()) << c.what;
    EXPECT_FALSE(session.canRunPass());
    EXPECT_EQ(session.shown.front(), session.prefProblemText);
    EXPECT_EQ(session.prefProblemText,
              QString("The settings file \"_pref\" cannot be used: ") + c.problem)
        << c.what;
    EXPECT_FALSE(session.prefProblemText.contains('\n'));
}

// In "short" the first byte announces 9 bytes but only 2 follow; its literal is split because
// "\x09ab" would be read as one hex escape. "NUL" passes the size 3 explicitly, as the array would
// otherwise end at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    cases, loadInstallerPrefTest,
    testing::Values(loadCase{"nested", true, prefBytes("Host", "Host:Add-ons"), "Host:Add-ons",
                             "/Library/Application Support/Host/Add-ons/", nullptr},
                    loadCase{"empty subfolder", true, prefBytes("Host", ""), "",
                             "/Library/Application Support//", nullptr},
                    loadCase{"missing",
                             false,
                             {},
                             nullptr,
                             nullptr,
                             "it cannot be read at any of its three places."},
                    loadCase{"short", true,
                             QByteArray("\x09"
                                        "ab",
                                        3),
                             nullptr, nullptr, "it is shorter than its length bytes say."},
                    loadCase{"not UTF-8", true, prefBytes("x", "\xff"), nullptr, nullptr,
                             "its destination folder is not valid UTF-8."},
                    loadCase{"NUL", true, prefBytes("x", QByteArray("a\0b", 3)), nullptr, nullptr,
                             "its destination folder holds a NUL character."},
                    loadCase{"parent", true, prefBytes("x", "..:..:Desktop"), nullptr, nullptr,
                             "its destination folder holds a \"..\" component."}));

// Shows that with an unusable settings file neither pass touches anything
// or shows a sheet.
TEST(loadInstallerPref, unusableFileStopsBothPasses) {
    QTemporaryDir root(testHome() + "/stop-XXXXXX");
    // Gives the passes something to act on, while no "_pref" is written, so the load below fails.
    writeFile(root.path() + "/Installer Item/Tool", "tool");
    desktopServices services;
    services.setBundlePath(root.path() + "/VESKAInstaller");
    listController list(services);
    list.getInstallerItem();
    // Without this, an empty list could be the reason that nothing happens later.
    ASSERT_EQ(list.getAddonCount(), 1);
    recordingSheetHost sheets;
    installerSession session(services);
    session.listCntl = &list;
    session.sheetHost = &sheets;
    session.loadInstallerPref();

    session.itemInstall();
    session.itemUninstall();
    // The condition never holds, so this waits for no result; it lets queued work run first, so
    // that a late sheet would be caught by the checks.
    runEventsUntil([] { return false; });
    EXPECT_TRUE(sheets.sheets.empty());
    EXPECT_FALSE(session.finFlg);
    EXPECT_FALSE(QDir(testHome() + "/Library").exists());
}

} // namespace
