// Shows the add-on list as the passes and the table see it.
#include "list_controller.h"
#include "test_support.h"
#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ListControllerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        for (const char* file : {"Installer Item/Tool", "Installer Item/Sub/Other",
                                 "Installer Item/_pref", "dest/Old"}) {
            writeFile(root.path() + "/" + file, "x");
        }
        services.setBundlePath(root.path() + "/VESKAInstaller");
    }

    QModelIndex row(int r) { return list.index(r, 0); }

    QTemporaryDir root{testHome() + "/list-XXXXXX"};
    desktopServices services;
    listController list{services};
    QAbstractItemModelTester tester{&list, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// Shows that installing lists the item folder's files, each ticked.
TEST_F(ListControllerTest, InstallerItemsAreListedTicked) {
    list.getInstallerItem();
    ASSERT_EQ(list.getAddonCount(), 2);
    EXPECT_EQ(list.getAddonName(0), "Sub/Other");
    EXPECT_EQ(list.getAddonName(1), "Tool");
    EXPECT_EQ(list.getAddonEnbl(0), "1");
    EXPECT_EQ(list.getAddonEnbl(1), "1");
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.columnCount(), 1);
    EXPECT_EQ(list.data(row(1), Qt::DisplayRole).toString(), "Tool");
    EXPECT_EQ(list.data(row(1), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(list.headerData(0, Qt::Horizontal).toString(), "addonName");
    EXPECT_TRUE(list.flags(row(0)).testFlag(Qt::ItemIsUserCheckable));
}

// Shows that a click flips the flag whatever value it proposes, and that
// any flag but "1" becomes "1".
TEST_F(ListControllerTest, ClickFlipsFlag) {
    list.getInstallerItem();
    EXPECT_TRUE(list.setData(row(0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(list.getAddonEnbl(0), "0");
    EXPECT_EQ(list.data(row(0), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    EXPECT_TRUE(list.setData(row(0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(list.getAddonEnbl(0), "1");

    for (const char* flag : {"0", "2", ""}) {
        list.setAddonEnbl(1, flag);
        EXPECT_EQ(list.data(row(1), listController::addonEnblRole).toString(), flag);
        EXPECT_EQ(list.data(row(1), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
        list.setData(row(1), QVariant(), Qt::CheckStateRole);
        EXPECT_EQ(list.getAddonEnbl(1), "1") << flag;
    }
    EXPECT_FALSE(list.setData(row(0), "x", Qt::EditRole));
    EXPECT_EQ(list.getAddonEnbl(0), "1");
}

// Shows that setAddonEnbl tells the views which row changed.
TEST_F(ListControllerTest, SetAddonEnblEmitsDataChanged) {
    list.getInstallerItem();
    QSignalSpy spy(&list, &QAbstractItemModel::dataChanged);
    list.setAddonEnbl(1, "0");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<QModelIndex>(), row(1));
    EXPECT_EQ(spy.at(0).at(1).value<QModelIndex>(), row(1));
}

// Shows that switching to uninstalling and back rebuilds the lists, every
// add-on ticked again, and that a missing destination gives an empty list.
TEST_F(ListControllerTest, RefillingTicksEverythingAgain) {
    list.getInstallerItem();
    list.setAddonEnbl(0, "0");
    list.getUninstallerItem(root.path() + "/dest/");
    ASSERT_EQ(list.getAddonCount(), 1);
    EXPECT_EQ(list.getAddonName(0), "Old");
    list.getInstallerItem();
    EXPECT_EQ(list.getAddonEnbl(0), "1");
    list.getUninstallerItem(root.path() + "/missing/");
    EXPECT_EQ(list.getAddonCount(), 0);
    EXPECT_EQ(list.rowCount(), 0);
}

// Shows that reading the list's folder again keeps each add-on's flag, ticks
// the new ones and drops the gone ones, from either folder; before any fill
// it does nothing.
TEST_F(ListControllerTest, ReloadKeepsTheFlags) {
    list.reloadAddons();
    EXPECT_EQ(list.getAddonCount(), 0);
    writeFile(root.path() + "/dest/Sub/New", "x");
    writeFile(root.path() + "/dest/Gone", "x");
    list.getUninstallerItem(root.path() + "/dest/");
    ASSERT_EQ(list.getAddonCount(), 3);
    ASSERT_EQ(list.getAddonName(1), "Old");
    list.setAddonEnbl(1, "0");
    list.setAddonEnbl(0, "7"); // any other text counts as not ticked, and stays
    ASSERT_TRUE(QFile::remove(root.path() + "/dest/Sub/New"));
    writeFile(root.path() + "/dest/Added", "x");
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    list.reloadAddons();
    EXPECT_EQ(resets.size(), 1);
    QStringList rows;
    for (qint64 index = 0; index < list.getAddonCount(); ++index) {
        rows << list.getAddonName(index) + ' ' + list.getAddonEnbl(index);
    }
    EXPECT_EQ(rows, QStringList({"Added 1", "Gone 7", "Old 0"}));
    list.getInstallerItem();
    list.setAddonEnbl(0, "0");
    list.reloadAddons();
    EXPECT_EQ(list.getAddonEnbl(0), "0");
    EXPECT_EQ(list.getAddonEnbl(1), "1");
}

// Shows that indices outside the list give nothing and change nothing.
TEST_F(ListControllerTest, OutsideIndicesAreHarmless) {
    list.getInstallerItem();
    EXPECT_EQ(list.getAddonName(2), QString());
    EXPECT_EQ(list.getAddonEnbl(-1), QString());
    list.setAddonEnbl(5, "0");
    EXPECT_EQ(list.getAddonEnbl(0), "1");
    EXPECT_EQ(list.getAddonEnbl(1), "1");
}

} // namespace
