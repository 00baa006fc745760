// The tests' files, in a folder of their own under the system's temporary folder.
#include "files.h"

#include "test_paths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace plindar_test {

tempFolder::tempFolder() {
    // mkdtemp overwrites the six X's in place, so it needs a writable string, which afterwards
    // holds the real folder name. The parent follows TMPDIR, so a live temporaryFolderSetting
    // moves new folders too.
    std::string pattern = std::filesystem::temp_directory_path().string() + "/plindar-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort(); // no test can run without its folder
    }
    root = pattern;
}

tempFolder::~tempFolder() {
    std::error_code ignored; // a folder that cannot be removed only costs disk space
    // With the error code a failed removal does not throw; an exception leaving a destructor would
    // end the test program.
    std::filesystem::remove_all(root, ignored);
}

std::vector<std::string> tempFolder::names() const {
    return namesIn(root);
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        found.push_back(entry.path().filename().string());
    }
    // The iterator gives the names in no set order.
    std::sort(found.begin(), found.end());
    return found;
}

temporaryFolderSetting::temporaryFolderSetting(const std::string& path) {
    // Copied, since setenv may invalidate getenv's pointer. An unset TMPDIR leaves previous
    // without a value, so the destructor unsets it again.
    if (const char* tmp = std::getenv("TMPDIR")) {
        previous = tmp;
    }
    setenv("TMPDIR", path.c_str(), 1);
}

temporaryFolderSetting::~temporaryFolderSetting() {
    if (previous) {
        setenv("TMPDIR", previous->c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    // An empty file sets the fail state of bytes here, yet str() still gives the empty text; only
    // a failed open gives std::nullopt.
    bytes << in.rdbuf();
    return bytes.str();
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

std::string golden(const std::string& name) {
    return readFile(std::string(testDataDir) + "/" + name).value_or(std::string());
}

} // namespace plindar_test
