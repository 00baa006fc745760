// The entry of every installer test executable: main (test_main.cpp) makes
// a temporary HOME before Qt or GLib read it, then hands over to the runner
// of the executable's kind of test.
#pragma once
#include <QString>

// Makes the application and runs the executable's tests; the exit status.
// Each kind of test defines it once: gtest_runner.cpp for GoogleTest,
// INSTALLER_QTEST_MAIN for a Qt Test class.
int runTests(int argc, char** argv);

// Records a failure of the running test; the helpers of test_support.h call
// it. Defined beside runTests, in the test framework's own terms.
void failTest(const QString& message);

// For an executable of one Qt Test class, in the place of QTEST_MAIN: the
// class runs under a QApplication. Needs <QApplication> and <QTest>.
#define INSTALLER_QTEST_MAIN(testClass)                                                            \
    int runTests(int argc, char** argv) {                                                          \
        QApplication app(argc, argv);                                                              \
        testClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }                                                                                              \
    void failTest(const QString& message) {                                                        \
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);                                     \
    }
