// A session over real files for the tests of the passes: an installer item
// folder in a temporary folder below the test home, whose "_pref" names the
// subfolder "Host" (or another), and the destination folder and trash of the
// test home, emptied before and after.
#pragma once
#include "installer_session.h"
#include "test_support.h"
#include <QTemporaryDir>

class passFixture {
public:
    // Reads the settings file, naming subfolder, as at launch; services must
    // outlive the fixture.
    explicit passFixture(desktopServices& services, const QByteArray& subfolder = "Host");
    ~passFixture();
    passFixture(const passFixture&) = delete;
    passFixture& operator=(const passFixture&) = delete;

    // An add-on offered in the installer item folder, dated date.
    void offer(const QString& name, const QByteArray& bytes, const QDateTime& date);
    // A copy of name installed in the destination folder, dated date.
    void install(const QString& name, const QByteArray& bytes, const QDateTime& date);

    QTemporaryDir root;
    const QString items = root.path() + "/Installer Item/";
    const QString dest;
    const QString trash;
    listController list;
    recordingSheetHost sheets;
    installerSession session;
};
