// The installer tests' main: a temporary HOME of their own, made before Qt
// or GLib read it (GLib keeps the first HOME it sees), so that no test
// touches the real one.
#include "test_main.h"
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) {
        return 2;
    }
    std::string home = (temp / "installer-test-XXXXXX").string();
    if (!mkdtemp(home.data())) {
        return 2;
    }
    setenv("HOME", home.c_str(), 1);
    // The trash and Qt's standard paths then follow HOME alone.
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        unsetenv(name);
    }

    const int result = runTests(argc, argv);
    // A home that cannot be removed stays in the temporary folder; the
    // result is the tests' all the same.
    std::filesystem::remove_all(home, error);
    return result;
}
