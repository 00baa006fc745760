// Shows the uninstall pass against the real trash of a temporary home.
#include "copy_worker.h"
#include "installer_session.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class UninstallPassTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(testHome() + "/Library").removeRecursively());
        ASSERT_TRUE(QDir(trash).removeRecursively());
        services.setBundlePath(root.path() + "/VESKAInstaller");
        writeFile(root.path() + "/Installer Item/_pref", prefBytes("Host", "Host"));
        session.listCntl = &list;
        session.sheetHost = &sheets;
        session.loadInstallerPref();
        ASSERT_EQ(session.destFullPath, dest);
    }
    void TearDown() override {
        QDir(testHome() + "/Library").removeRecursively();
        QDir(trash).removeRecursively();
    }

    // The path that the trash's info file records a trashed name as coming
    // from, percent-decoded; empty when there is no such info file.
    QString trashedFrom(const QString& name) const {
        const QByteArray info = readFile(trash + "/info/" + name + ".trashinfo");
        const qsizetype start = info.indexOf("\nPath=");
        if (start < 0) {
            return {};
        }
        const qsizetype end = info.indexOf('\n', start + 1);
        const QByteArray encoded = info.mid(start + 6, end - start - 6);
        // Every byte that is not plain ASCII is encoded.
        for (const char byte : encoded) {
            if (static_cast<unsigned char>(byte) >= 0x80 || byte == '"' || byte == '\\') {
                return {};
            }
        }
        return QUrl::fromPercentEncoding(encoded);
    }

    QTemporaryDir root{testHome() + "/uninstall-XXXXXX"};
    const QString dest = testHome() + "/Library/Application Support/Host/";
    const QString trash = testHome() + "/.local/share/Trash";
    desktopServices services;
    listController list{services};
    recordingSheetHost sheets;
    installerSession session{services};
};

// Shows that ticked files go to the Trash with the paths they came from
// recorded, whatever their names hold; an unticked one and the subfolders
// stay; flags and list are unchanged; the notice says how many went.
TEST_F(UninstallPassTest, TrashesTickedFiles) {
    const QStringList names = {"quo\"te", "back\\slash", "日本語 ü", "Sub/Inner", "Unticked"};
    for (const QString& name : names) {
        writeFile(dest + name, name.toUtf8());
    }
    list.getUninstallerItem(session.destFullPath);
    ASSERT_EQ(list.getAddonCount(), names.size());
    // Name order: "Sub/Inner", "Unticked", "back\\slash", "quo\"te", "日本語 ü".
    const qint64 unticked = 1;
    ASSERT_EQ(list.getAddonName(unticked), "Unticked");
    list.setAddonEnbl(unticked, "0");

    session.itemUninstall();

    EXPECT_TRUE(session.finFlg);
    ASSERT_EQ(sheets.sheets.size(), 1u);
    const alertSheetTexts& notice = sheets.last().texts;
    EXPECT_EQ(notice.title, "Execution Finished.");
    EXPECT_EQ(notice.message, "Push Done Button to Terminate This Application.");
    EXPECT_EQ(notice.informativeText, "4 add-on(s) were moved to the Trash.");
    EXPECT_EQ(notice.detailedText,
              "Moved to the Trash:\n  Sub/Inner\n  back\\slash\n  quo\"te\n  日本語 ü");
    EXPECT_TRUE(session.trashFailures.isEmpty());
    for (const QString& name : names) {
        if (name == "Unticked") {
            continue;
        }
        const QString base = QFileInfo(name).fileName();
        EXPECT_FALSE(QFile::exists(dest + name)) << name.toStdString();
        EXPECT_EQ(readFile(trash + "/files/" + base), name.toUtf8()) << name.toStdString();
        EXPECT_EQ(trashedFrom(base), dest + name) << name.toStdString();
    }
    EXPECT_EQ(readFile(dest + "Unticked"), "Unticked");
    EXPECT_TRUE(QFileInfo(dest + "Sub").isDir());
    EXPECT_EQ(list.getAddonCount(), names.size());
    EXPECT_EQ(list.getAddonEnbl(unticked), "0");
    EXPECT_EQ(list.getAddonEnbl(4), "1");
}

// Shows that on a copy thread the pass goes through a list longer than
// several of its runs as it does in place: every ticked file that is there
// goes, in list order, same-named ones from other folders under names of
// their own; unticked and vanished ones are passed over; the pass ends from
// the event loop with one notice.
TEST_F(UninstallPassTest, OnTheCopyThreadAsInPlace) {
    for (int folder = 0; folder < 3; ++folder) {
        for (int file = 0; file < 200; ++file) {
            writeFile(dest + QString::asprintf("Sub%d/Tool%03d", folder, file), "x");
        }
    }
    list.getUninstallerItem(session.destFullPath);
    ASSERT_EQ(list.getAddonCount(), 600);
    QStringList expected;
    QStringList stayed;
    for (qint64 index = 0; index < list.getAddonCount(); ++index) {
        const QString name = list.getAddonName(index);
        if (index % 7 == 3) {
            list.setAddonEnbl(index, "0");
            stayed << name;
        } else if (index == 300) {
            ASSERT_TRUE(QFile::remove(dest + name));
        } else {
            expected << name;
        }
    }
    copyWorker thread;
    session.copyThread = &thread;
    QStringList begun;
    QObject::connect(&session, &installerSession::trashBegun,
                     [&begun](qint64, qint64, const QString& name) { begun << name; });

    session.itemUninstall();
    EXPECT_TRUE(session.passRunning());
    ASSERT_TRUE(runEventsUntilOtherThread([this] { return !session.passRunning(); }));

    EXPECT_TRUE(session.finFlg);
    QStringList trashed;
    for (const accountEntry& entry : session.account.entries) {
        EXPECT_EQ(entry.outcome, addonOutcome::trashed) << entry.name.toStdString();
        trashed << entry.name;
    }
    EXPECT_EQ(trashed, expected);
    EXPECT_GE(begun.size(), 3) << "runs of at most 256";
    EXPECT_EQ(begun.first(), expected.first());
    QStringList left;
    for (int folder = 0; folder < 3; ++folder) {
        for (const QString& name : folderEntries(dest + QString::asprintf("Sub%d", folder))) {
            left << QString::asprintf("Sub%d/", folder) + name;
        }
    }
    EXPECT_EQ(left, stayed);
    EXPECT_EQ(folderEntries(trash + "/files").size(), expected.size());
    ASSERT_EQ(sheets.sheets.size(), 1u);
    EXPECT_EQ(sheets.last().texts.informativeText,
              QString::number(expected.size()) + " add-on(s) were moved to the Trash.");
}

// Shows that a ticked add-on whose file is gone is passed over silently.
TEST_F(UninstallPassTest, VanishedFileIsPassedOver) {
    writeFile(dest + "Gone", "x");
    writeFile(dest + "Kept", "x");
    list.getUninstallerItem(session.destFullPath);
    ASSERT_TRUE(QFile::remove(dest + "Gone"));
    session.itemUninstall();
    EXPECT_TRUE(session.finFlg);
    ASSERT_EQ(sheets.sheets.size(), 1u);
    EXPECT_EQ(sheets.last().texts.informativeText, "1 add-on(s) were moved to the Trash.");
    EXPECT_FALSE(QFile::exists(dest + "Kept"));
    EXPECT_TRUE(QFile::exists(trash + "/files/Kept"));
}

// Shows that with an empty list the pass sets finFlg and says that nothing
// went to the Trash, which it leaves alone.
TEST_F(UninstallPassTest, EmptyListMovesNothing) {
    list.getUninstallerItem(session.destFullPath);
    ASSERT_EQ(list.getAddonCount(), 0);
    session.itemUninstall();
    EXPECT_TRUE(session.finFlg);
    ASSERT_EQ(sheets.sheets.size(), 1u);
    EXPECT_EQ(sheets.last().texts.informativeText, "0 add-on(s) were moved to the Trash.");
    EXPECT_EQ(sheets.last().texts.detailedText, QString());
    EXPECT_FALSE(QFileInfo::exists(trash));
}

// Shows that files the Trash refuses stay, are listed on the one closing
// notice, and the pass still goes through every add-on. The refusal is real: a file
// stands where the trash folder would be made.
TEST_F(UninstallPassTest, RefusedFilesAreListed) {
    writeFile(dest + "A", "a");
    writeFile(dest + "Sub/B", "b");
    list.getUninstallerItem(session.destFullPath);
    writeFile(trash, "not a folder");

    session.itemUninstall();

    EXPECT_TRUE(session.finFlg);
    EXPECT_TRUE(QFile::exists(dest + "A"));
    EXPECT_TRUE(QFile::exists(dest + "Sub/B"));
    ASSERT_EQ(sheets.sheets.size(), 1u);
    const alertSheetTexts& texts = sheets.last().texts;
    EXPECT_EQ(texts.title, "Some files could not be moved to the Trash.");
    EXPECT_EQ(texts.defaultButton, "OK");
    EXPECT_EQ(texts.otherButton, QString());
    EXPECT_EQ(texts.escapeButton, alertDefaultReturn);
    EXPECT_EQ(texts.message, "Push Done Button to Terminate This Application.");
    const QStringList lines = texts.informativeText.split('\n');
    ASSERT_EQ(lines.size(), 3) << texts.informativeText.toStdString();
    EXPECT_EQ(lines[0], "0 add-on(s) were moved to the Trash.");
    EXPECT_TRUE(lines[1].startsWith("Could not move \"A\" to the Trash: "));
    EXPECT_TRUE(lines[2].startsWith("Could not move \"Sub/B\" to the Trash: "));
    EXPECT_EQ(texts.detailedText, "Failed:\n  " + lines[1] + "\n  " + lines[2]);
}

// Shows that the closing notice names at most ten files, says how many more
// there are, and holds every one of them in its details.
TEST_F(UninstallPassTest, ManyRefusedFilesGoToTheDetails) {
    for (int i = 0; i < 12; ++i) {
        writeFile(dest + QString::asprintf("Tool%02d", i), "x");
    }
    list.getUninstallerItem(session.destFullPath);
    writeFile(trash, "not a folder");

    session.itemUninstall();

    ASSERT_EQ(sheets.sheets.size(), 1u);
    const alertSheetTexts& texts = sheets.last().texts;
    ASSERT_EQ(session.trashFailures.size(), 12);
    EXPECT_EQ(texts.informativeText, "0 add-on(s) were moved to the Trash.\n" +
                                         QStringList(session.trashFailures.mid(0, 10)).join('\n') +
                                         "\nAnd 2 more: see the details.");
    EXPECT_EQ(texts.detailedText, "Failed:\n  " + session.trashFailures.join("\n  "));
    EXPECT_TRUE(session.trashFailures[11].startsWith("Could not move \"Tool11\" to the Trash: "));
}

} // namespace
