// Shows the in-flight copies' name shape and the sweep of leftovers on real
// files: what a killed pass left in a folder where a pass installs goes, and
// nothing else does, whatever it is named like.
#include "install_leftovers.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Shows that the names made have the shape that is recognised, and that
// near misses and the older short shape do not.
TEST(InstallLeftovers, NameShape) {
    const std::string name = auxiliaryName();
    EXPECT_TRUE(isAuxiliaryName(name)) << name;
    EXPECT_EQ(name.size(), 50u);
    EXPECT_NE(auxiliaryName(), name);
    for (const std::string& other :
         {std::string(".installing-abcdef"), name.substr(0, 49), name + "x",
          std::string(auxiliaryPrefix) + std::string(24, '-'),
          ".veskainstaller-in-flight-" + name.substr(auxiliaryPrefix.size())}) {
        EXPECT_FALSE(isAuxiliaryName(other)) << other;
    }
}

// What stands at one entry of a swept folder, named with the auxiliary shape
// unless said otherwise.
enum class entryKind {
    leftover,     // a regular file of this user that nobody holds: removed
    locked,       // the same, locked by a pass in flight
    openForWrite, // the same, just made and open, not locked yet
    folder,       // a folder of that name
    link,         // a symbolic link of that name to a file
    pipe,         // a named pipe
    twoNames,     // a file with a second name
    otherOwner,   // a file of another user (root only)
    oldShape,     // ".installing-" and six characters, the user's own
    notSwept,     // a leftover in a folder where the pass does not install
    throughLink,  // a leftover in a folder reached through a symbolic link
    inTrash,      // a leftover in a Trash folder
};

struct sweepCase {
    entryKind kind;
    bool removed;
};

class SweepTest : public testing::TestWithParam<sweepCase> {};

// Shows that a sweep of the folders a pass installs into removes an entry
// only when it is a leftover of a pass gone, and leaves everything else,
// the other entries of the folder and the target of a link included.
TEST_P(SweepTest, RemovesOnlyLeftoversOfPassesGone) {
    const sweepCase& c = GetParam();
    QTemporaryDir root(testHome() + "/sweep-XXXXXX");
    ASSERT_TRUE(root.isValid());
    const QString dest = root.path() + "/dest/";
    const QString name = QString::fromStdString(auxiliaryName());
    writeFile(dest + "Sub/Tool", "an add-on");
    writeFile(root.path() + "/elsewhere/" + name, "elsewhere");
    QString entry = dest + "Sub/" + name;
    int held = -1;
    switch (c.kind) {
    case entryKind::leftover:
        writeFile(entry, "left");
        break;
    case entryKind::locked:
    case entryKind::openForWrite:
        writeFile(entry, "in flight");
        held = open(QFile::encodeName(entry).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(held, 0);
        if (c.kind == entryKind::locked) {
            ASSERT_EQ(flock(held, LOCK_EX), 0);
        }
        break;
    case entryKind::folder:
        writeFile(entry + "/inner", "the user's");
        break;
    case entryKind::link:
        ASSERT_TRUE(QFile::link(root.path() + "/elsewhere/" + name, entry));
        break;
    case entryKind::pipe:
        ASSERT_EQ(mkfifo(QFile::encodeName(entry).constData(), 0600), 0);
        break;
    case entryKind::twoNames:
        writeFile(entry, "two names");
        ASSERT_EQ(link(QFile::encodeName(entry).constData(),
                       QFile::encodeName(dest + "Sub/second").constData()),
                  0);
        break;
    case entryKind::otherOwner:
        if (geteuid() != 0) {
            GTEST_SKIP() << "giving a file to another user needs root";
        }
        writeFile(entry, "another user's");
        ASSERT_EQ(chown(QFile::encodeName(entry).constData(), 4321, 4321), 0);
        break;
    case entryKind::oldShape:
        entry = dest + "Sub/.installing-abcdef";
        writeFile(entry, "the user's");
        break;
    case entryKind::notSwept:
        entry = dest + "Other/" + name;
        writeFile(entry, "left");
        break;
    case entryKind::throughLink:
        entry = root.path() + "/elsewhere/" + name;
        ASSERT_TRUE(QFile::link(root.path() + "/elsewhere", dest + "Linked"));
        break;
    case entryKind::inTrash:
        entry = dest + "Sub/.Trash-0/" + name;
        writeFile(entry, "left");
        break;
    }
    const QStringList before = treeSnapshot(root.path());
    const int removed =
        removeInstallLeftovers(dest, {"", "Sub", "Linked", "Sub/.Trash-0", "Missing"});
    if (held >= 0) {
        close(held);
    }
    EXPECT_EQ(removed, c.removed ? 1 : 0);
    EXPECT_EQ(QFileInfo(entry).exists() || QFileInfo(entry).isSymLink(), !c.removed);
    QStringList expected = before;
    QStringList after = treeSnapshot(root.path());
    if (c.removed) {
        // The folder's own date moves with the entry removed from it.
        auto subFolderOrLeftover = [&](const QString& line) {
            return line.startsWith("dest/Sub/" + name) || line.startsWith("dest/Sub ");
        };
        expected.removeIf(subFolderOrLeftover);
        after.removeIf(subFolderOrLeftover);
    }
    EXPECT_EQ(after, expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, SweepTest, testing::Values(
    sweepCase{entryKind::leftover,     true},
    sweepCase{entryKind::locked,       false},
    sweepCase{entryKind::openForWrite, false},
    sweepCase{entryKind::folder,       false},
    sweepCase{entryKind::link,         false},
    sweepCase{entryKind::pipe,         false},
    sweepCase{entryKind::twoNames,     false},
    sweepCase{entryKind::otherOwner,   false},
    sweepCase{entryKind::oldShape,     false},
    sweepCase{entryKind::notSwept,     false},
    sweepCase{entryKind::throughLink,  false},
    sweepCase{entryKind::inTrash,      false}));
// clang-format on

// Shows that a sweep without a destination folder, or of a missing one,
// does nothing, the working folder included.
TEST(InstallLeftovers, NoDestinationNoSweep) {
    QTemporaryDir root(testHome() + "/sweep-XXXXXX");
    ASSERT_TRUE(root.isValid());
    const QString name = QString::fromStdString(auxiliaryName());
    writeFile(root.path() + "/" + name, "left");
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    EXPECT_EQ(removeInstallLeftovers(QString(), {""}), 0);
    EXPECT_EQ(removeInstallLeftovers(root.path() + "/missing/", {""}), 0);
    EXPECT_TRUE(QFile::exists(root.path() + "/" + name));
}

} // namespace
