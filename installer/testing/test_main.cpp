// The core tests' entry: a temporary HOME, set before GLib or Qt read it,
// and the QCoreApplication the event loop needs.
#include <QCoreApplication>
#include <QDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

int main(int argc, char** argv) {
    std::string home = "/tmp/installer-core-test-XXXXXX";
    if (!mkdtemp(home.data()))
        return 2;
    setenv("HOME", home.c_str(), 1);
    // The trash and Qt's standard paths then follow HOME alone.
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        unsetenv(name);

    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    QDir(QString::fromStdString(home)).removeRecursively();
    return result;
}
