// The runner of GoogleTest executables: the tests run under a
// QCoreApplication, for the event loop that the passes and sheets use.
#include "test_main.h"
#include <QCoreApplication>
#include <gtest/gtest.h>

int runTests(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

void failTest(const QString& message) {
    ADD_FAILURE() << message.toStdString();
}
