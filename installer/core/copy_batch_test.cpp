// Shows a batch of staged copies: nothing takes its place before the
// commit, everything does at it (over a file, into nothing, or where a
// folder went to the Trash), a failure falls on its own copy only, and a
// batch dropped unflushed leaves nothing; with each way of flushing, with
// unnamed and named copies.
#include "copy_batch.h"
#include "install_leftovers.h"
#include "test_support.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

namespace {

class CopyBatchTest : public testing::TestWithParam<std::tuple<batchFlush, auxiliaryKind>> {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        for (const char* name : {"New", "Old", "Folder", "Stays"}) {
            writeFile(source(name), QByteArray("fresh ") + name);
        }
        writeFile(target("Old"), "installed Old");
        writeFile(target("Folder/notes"), "the user's");
        writeFile(target("Stays/notes"), "the user's");
    }

    QString source(const QString& name) const { return root.path() + "/items/" + name; }
    QString target(const QString& name) const { return root.path() + "/dest/" + name; }

    // Stages the copy of name into batch under key.
    void stage(copyBatch& batch, const QString& name, bool folderInWay, const void* key) const {
        auto copy = std::make_unique<stagedCopy>(target(name), std::get<1>(GetParam()));
        ASSERT_TRUE(copy->copyFrom(source(name), nullptr, copyFlush::withBatch))
            << copy->errorText().toStdString();
        batch.add(std::move(copy), target(name), folderInWay, key);
    }

    // The entries of the destination folder, the in-flight copies among
    // them counted but not named.
    QStringList destEntries() const {
        QStringList names;
        for (const QString& name : folderEntries(root.path() + "/dest")) {
            names << (isAuxiliaryName(name.toStdString()) ? "(in flight)" : name);
        }
        return names;
    }

    QTemporaryDir root{testHome() + "/batch-XXXXXX"};
};

// Shows that staged copies change no place until the commit; that the
// commit puts each in its place, over a file, into nothing, or once the
// folder in its way has gone to the Trash, and leaves no copy in flight;
// and that the batch is empty again.
TEST_P(CopyBatchTest, NothingTakesItsPlaceBeforeTheCommit) {
    copyBatch batch(std::get<0>(GetParam()));
    const int keys[3] = {};
    stage(batch, "New", false, &keys[0]);
    stage(batch, "Old", false, &keys[1]);
    stage(batch, "Folder", true, &keys[2]);
    EXPECT_EQ(batch.bytes(), 9 + 9 + 12);
    const bool named = std::get<1>(GetParam()) == auxiliaryKind::namedOnly;
    const QStringList staged =
        named ? QStringList({"(in flight)", "(in flight)", "(in flight)", "Folder", "Old", "Stays"})
              : QStringList({"Folder", "Old", "Stays"});
    EXPECT_EQ(destEntries(), staged);
    EXPECT_EQ(readFile(target("Old")), "installed Old");

    QStringList trashed;
    batch.commit([&](const QString& path, QString*) {
        trashed << path;
        return QDir().rename(path, root.path() + "/trashed");
    });
    EXPECT_EQ(trashed, QStringList({target("Folder")}));
    EXPECT_EQ(destEntries(), QStringList({"Folder", "New", "Old", "Stays"}));
    for (const char* name : {"New", "Old", "Folder"}) {
        EXPECT_EQ(readFile(target(name)), QByteArray("fresh ") + name) << name;
    }
    EXPECT_EQ(readFile(root.path() + "/trashed/notes"), "the user's");
    for (const int& key : keys) {
        EXPECT_EQ(batch.outcome(&key).outcome, batchOutcome::placed);
    }
    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(batch.bytes(), 0);
}

// Shows that a folder the Trash refuses stays with the Trash's reason, that
// a copy whose empty place is taken meanwhile fails with the system's
// reason and replaces nothing, and that the other copies of the batch are
// placed all the same, with nothing left in flight.
TEST_P(CopyBatchTest, AFailureFallsOnItsOwnCopy) {
    copyBatch batch(std::get<0>(GetParam()));
    const int keys[4] = {};
    stage(batch, "Stays", true, &keys[0]);
    stage(batch, "New", false, &keys[1]);
    stage(batch, "Folder", true, &keys[2]);
    stage(batch, "Old", false, &keys[3]);
    batch.commit([&](const QString& path, QString* reason) {
        if (path == target("Stays")) {
            *reason = "refused";
            return false;
        }
        // Says the folder has gone but leaves it, as if it came back.
        return true;
    });
    EXPECT_EQ(batch.outcome(&keys[0]).outcome, batchOutcome::notTrashed);
    EXPECT_EQ(batch.outcome(&keys[0]).reason, "refused");
    EXPECT_EQ(batch.outcome(&keys[1]).outcome, batchOutcome::placed);
    EXPECT_EQ(batch.outcome(&keys[2]).outcome, batchOutcome::failed);
    EXPECT_EQ(batch.outcome(&keys[2]).reason, "File exists");
    EXPECT_EQ(batch.outcome(&keys[3]).outcome, batchOutcome::placed);
    const int unknown = 0;
    EXPECT_EQ(batch.outcome(&unknown).outcome, batchOutcome::failed);
    EXPECT_EQ(destEntries(), QStringList({"Folder", "New", "Old", "Stays"}));
    EXPECT_EQ(folderEntries(target("Folder")), QStringList({"notes"}));
    EXPECT_EQ(folderEntries(target("Stays")), QStringList({"notes"}));
    EXPECT_EQ(readFile(target("Old")), "fresh Old");
}

// Shows that a batch given up before its commit (a stopped or failed pass)
// leaves every place as it was and no copy behind.
TEST_P(CopyBatchTest, ADroppedBatchLeavesNothing) {
    {
        copyBatch batch(std::get<0>(GetParam()));
        const int keys[2] = {};
        stage(batch, "New", false, &keys[0]);
        stage(batch, "Old", false, &keys[1]);
    }
    EXPECT_EQ(destEntries(), QStringList({"Folder", "Old", "Stays"}));
    EXPECT_EQ(readFile(target("Old")), "installed Old");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CopyBatchTest, testing::Combine(
    testing::Values(batchFlush::fileSystems, batchFlush::eachCopy),
    testing::Values(auxiliaryKind::unnamedWherePossible, auxiliaryKind::namedOnly)));
// clang-format on

} // namespace
