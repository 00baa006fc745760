// The fixture of the tests of the install pass's parts (the check phase, the
// copy phase, the sheets): a passFixture whose "_pref" names "Host:Add-ons",
// over real services, and the steps that these tests take. For GoogleTest
// executables only.
#pragma once
#include "pass_fixture.h"
#include <gtest/gtest.h>

class installFixture : public testing::Test {
protected:
    // The date of every offered add-on unless a test gives another.
    static inline const QDateTime sourceDate = QDateTime(QDate(2021, 3, 4), QTime(10, 0), Qt::UTC);

    // An add-on offered in the installer item folder.
    void offer(const QString& name, const QByteArray& bytes, const QDateTime& date = sourceDate) {
        files.offer(name, bytes, date);
    }
    // A copy already installed in the destination folder.
    void install(const QString& name, const QByteArray& bytes, const QDateTime& date) {
        files.install(name, bytes, date);
    }
    // Fills the list and starts the pass, as the start button does.
    void startPass() {
        list.getInstallerItem();
        session.itemInstall();
    }
    bool endNoticeShown() const {
        return !sheets.sheets.empty() && sheets.last().texts.title == "Execution Finished.";
    }

    desktopServices services;
    passFixture files{services, "Host:Add-ons"};
    QTemporaryDir& root = files.root;
    const QString& items = files.items;
    const QString& dest = files.dest;
    listController& list = files.list;
    recordingSheetHost& sheets = files.sheets;
    installerSession& session = files.session;
};
