// Shows that the installer item folder is found inside the bundle, beside
// it, or at the last place (the built-in path on macOS, the prefix's share
// folder elsewhere), afresh at every call, unless one folder is chosen.
#include "desktop_services.h"
#include "installer_item.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A bundle layout made in a temporary folder: "Tool.app", and what the case
// puts inside its resources and beside it.
struct layoutCase {
    const char* what;
    bool inside;          // "Tool.app/Contents/Resources/Installer Item" is made
    bool insideIsFile;    // ...as a file rather than a folder
    bool beside;          // "Installer Item" beside "Tool.app" is made
    const char* expected; // "inside", "beside" or "fallback"
};

class LocateInstallerItemTest : public testing::TestWithParam<layoutCase> {};

TEST_P(LocateInstallerItemTest, PicksFirstExistingCandidate) {
    const layoutCase& c = GetParam();
    QTemporaryDir root(testHome() + "/layout-XXXXXX");
    ASSERT_TRUE(root.isValid());
    const QString bundle = root.path() + "/Tool.app";
    const QString inside = bundle + "/Contents/Resources/Installer Item";
    const QString beside = root.path() + "/Installer Item";
    ASSERT_TRUE(QDir().mkpath(bundle + "/Contents/Resources"));
    if (c.inside && c.insideIsFile) {
        writeFile(inside, "not a folder");
    } else if (c.inside) {
        ASSERT_TRUE(QDir().mkpath(inside));
    }
    if (c.beside) {
        ASSERT_TRUE(QDir().mkpath(beside));
    }

    desktopServices services;
    services.setBundlePath(bundle);
    const QString expected = QString(c.expected) == "inside" ? inside
                             : QString(c.expected) == "beside"
                                 ? beside
                                 : fallbackInstallerItemPath(services);
    EXPECT_EQ(locateInstallerItem(services), expected) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, LocateInstallerItemTest, testing::Values(
    layoutCase{"only inside",          true,  false, false, "inside"},
    layoutCase{"only beside",          false, false, true,  "beside"},
    layoutCase{"both: inside wins",    true,  false, true,  "inside"},
    layoutCase{"a file inside counts", true,  true,  true,  "inside"},
    layoutCase{"neither: fallback",    false, false, false, "fallback"}));
// clang-format on

// Shows that where the executable stands for the bundle, the folder beside
// the executable is found.
TEST(LocateInstallerItem, FindsFolderBesideExecutable) {
    QTemporaryDir root(testHome() + "/exe-XXXXXX");
    writeFile(root.path() + "/VESKAInstaller", "\x7f"
                                               "ELF");
    ASSERT_TRUE(QDir().mkpath(root.path() + "/Installer Item"));
    desktopServices services;
    services.setBundlePath(root.path() + "/VESKAInstaller");
    EXPECT_EQ(locateInstallerItem(services), root.path() + "/Installer Item");
}

// Shows that a folder made between two calls is seen by the second.
TEST(LocateInstallerItem, IsSearchedAfreshAtEveryCall) {
    QTemporaryDir root(testHome() + "/afresh-XXXXXX");
    desktopServices services;
    services.setBundlePath(root.path() + "/Tool.app");
    EXPECT_EQ(locateInstallerItem(services), fallbackInstallerItemPath(services));
    ASSERT_TRUE(QDir().mkpath(root.path() + "/Installer Item"));
    EXPECT_EQ(locateInstallerItem(services), root.path() + "/Installer Item");
}

// Shows the three places of "_pref", standardized, in search order.
TEST(InstallerPrefCandidates, AreInsideBesideAndLast) {
    desktopServices services;
#ifdef Q_OS_MACOS
    services.setBundlePath("/apps/./x/../Tool.app");
    EXPECT_EQ(
        installerPrefCandidates(services),
        QStringList({"/apps/Tool.app/Contents/Resources/Installer Item/_pref",
                     "/apps/Installer Item/_pref", "/Users/tovi/Desktop/Installer Item/_pref"}));
#else
    services.setBundlePath("/opt/veska/./x/../bin/VESKAInstaller");
    EXPECT_EQ(installerPrefCandidates(services),
              QStringList({"/opt/veska/bin/VESKAInstaller/Contents/Resources/Installer Item/_pref",
                           "/opt/veska/bin/Installer Item/_pref",
                           "/opt/veska/share/VESKAInstaller/Installer Item/_pref"}));
#endif
}

// The bytes read, or "problem N" for prefProblem N.
QByteArray readOutcome(const desktopServices& services) {
    const auto read = readInstallerPrefData(services);
    if (const QByteArray* data = std::get_if<QByteArray>(&read)) {
        return *data;
    }
    return "problem " + QByteArray::number(static_cast<int>(std::get<prefProblem>(read)));
}

QByteArray problem(prefProblem which) {
    return "problem " + QByteArray::number(static_cast<int>(which));
}

#ifndef Q_OS_MACOS
// Shows that an installed program, with nothing in or beside its bundle,
// takes its add-ons and settings from its prefix's share folder.
TEST(LocateInstallerItem, EndsAtPrefixShareFolder) {
    QTemporaryDir prefix(testHome() + "/prefix-XXXXXX");
    const QString shared = prefix.path() + "/share/VESKAInstaller/Installer Item";
    writeFile(prefix.path() + "/bin/VESKAInstaller", "\x7f"
                                                     "ELF");
    writeFile(shared + "/_pref", "shared");
    desktopServices services;
    services.setBundlePath(prefix.path() + "/bin/VESKAInstaller");
    EXPECT_EQ(locateInstallerItem(services), shared);
    EXPECT_EQ(readOutcome(services), "shared");
}
#endif

// Shows that a chosen folder is the only place looked at, for the add-ons
// and for "_pref", even when it is missing and the search would find
// another; choosing none brings the search back.
TEST(SetInstallerItemFolder, ReplacesBothSearches) {
    QTemporaryDir root(testHome() + "/chosen-XXXXXX");
    const QString beside = root.path() + "/Installer Item";
    writeFile(beside + "/_pref", "beside");
    desktopServices services;
    services.setBundlePath(root.path() + "/VESKAInstaller");

    setInstallerItemFolder(root.path() + "/./Chosen/");
    EXPECT_EQ(locateInstallerItem(services), root.path() + "/Chosen");
    EXPECT_EQ(installerPrefCandidates(services), QStringList(root.path() + "/Chosen/_pref"));
    EXPECT_EQ(readOutcome(services), problem(prefProblem::unreadable));
    writeFile(root.path() + "/Chosen/_pref", "chosen");
    EXPECT_EQ(readOutcome(services), "chosen");

    setInstallerItemFolder(QString());
    EXPECT_EQ(locateInstallerItem(services), beside);
    EXPECT_EQ(readOutcome(services), "beside");
}

// Shows that the settings come from the first readable "_pref", whatever
// folder the add-ons come from: a folder named "_pref" or a missing one
// inside the bundle sends the read to the folder beside it.
TEST(ReadInstallerPrefData, ReadsFirstReadableFile) {
    QTemporaryDir root(testHome() + "/pref-XXXXXX");
    const QString bundle = root.path() + "/Tool.app";
    const QString inside = bundle + "/Contents/Resources/Installer Item";
    const QString beside = root.path() + "/Installer Item";
    ASSERT_TRUE(QDir().mkpath(inside));
    desktopServices services;
    services.setBundlePath(bundle);
    EXPECT_EQ(readOutcome(services), problem(prefProblem::unreadable));

    writeFile(beside + "/_pref", "beside");
    EXPECT_EQ(readOutcome(services), "beside");
    EXPECT_EQ(locateInstallerItem(services), inside);

    ASSERT_TRUE(QDir().mkpath(inside + "/_pref"));
    EXPECT_EQ(readOutcome(services), "beside");

    ASSERT_TRUE(QDir(inside + "/_pref").removeRecursively());
    writeFile(inside + "/_pref", "inside");
    EXPECT_EQ(readOutcome(services), "inside");
}

// Feeds a named pipe without end from a thread of its own until it goes,
// as a link to an endless device would give bytes.
class endlessPipe {
public:
    explicit endlessPipe(const QString& path) {
        EXPECT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // Held open for reading here, so that the writer never meets a
        // closed pipe, whatever the reader under test does.
        keeper = open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
        writer = open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        EXPECT_GE(keeper, 0);
        EXPECT_GE(writer, 0);
        feeder = std::thread([this] {
            const QByteArray block(4096, '\0');
            while (!stop) {
                if (write(writer, block.constData(), block.size()) < 0 && errno == EAGAIN) {
                    usleep(1000);
                }
            }
        });
    }
    ~endlessPipe() {
        stop = true;
        feeder.join();
        close(writer);
        close(keeper);
    }

private:
    int keeper = -1;
    int writer = -1;
    std::atomic<bool> stop = false;
    std::thread feeder;
};

// Shows that "_pref" is read only from a regular file of at most 64 KiB:
// a named pipe with no writer, a link to a pipe fed without end and a larger
// file are refused with their reason, without blocking or reading on. The
// watchdog fails the test where a read would block for ever.
TEST(ReadInstallerPrefData, ReadsOnlyRegularFileOfBoundedSize) {
    QTemporaryDir root(testHome() + "/pref-XXXXXX");
    const QString items = root.path() + "/Installer Item";
    const QString pref = items + "/_pref";
    ASSERT_TRUE(QDir().mkpath(items));
    desktopServices services;
    services.setBundlePath(root.path() + "/VESKAInstaller");
    alarm(30);

    ASSERT_EQ(mkfifo(QFile::encodeName(pref).constData(), 0600), 0);
    EXPECT_EQ(readOutcome(services), problem(prefProblem::notRegularFile));
    ASSERT_TRUE(QFile::remove(pref));
    {
        const endlessPipe zero(root.path() + "/zero");
        ASSERT_TRUE(QFile::link(root.path() + "/zero", pref));
        EXPECT_EQ(readOutcome(services), problem(prefProblem::notRegularFile));
    }
    ASSERT_TRUE(QFile::remove(pref));

    const QByteArray valid = prefBytes("Host", "Host");
    writeFile(pref, valid + QByteArray(installerPrefMaxSize - valid.size(), 'z'));
    EXPECT_EQ(readOutcome(services).size(), installerPrefMaxSize);
    writeFile(pref, valid + QByteArray(installerPrefMaxSize - valid.size() + 1, 'z'));
    EXPECT_EQ(readOutcome(services), problem(prefProblem::tooLarge));
    alarm(0);
}

} // namespace
