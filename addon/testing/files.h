// The tests' files: a temporary folder of their own, whole-file reads and
// writes, and the golden files in addon/testdata/.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plindar_test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class tempFolder {
public:
    tempFolder();
    ~tempFolder();
    tempFolder(const tempFolder&) = delete;
    tempFolder& operator=(const tempFolder&) = delete;

    const std::string& path() const { return root; }
    std::string operator/(const std::string& name) const { return root + "/" + name; }

    // The names in the folder, sorted; "." and ".." left out.
    std::vector<std::string> names() const;

private:
    std::string root;
};

// Points TMPDIR, the system's temporary folder for this process and the programs
// it starts, at a folder for as long as it lives.
class temporaryFolderSetting {
public:
    explicit temporaryFolderSetting(const std::string& path);
    ~temporaryFolderSetting();
    temporaryFolderSetting(const temporaryFolderSetting&) = delete;
    temporaryFolderSetting& operator=(const temporaryFolderSetting&) = delete;

private:
    std::optional<std::string> previous;
};

// The names in the folder, sorted; "." and ".." left out.
std::vector<std::string> namesIn(const std::string& folder);

// The file's bytes; std::nullopt when it cannot be read.
std::optional<std::string> readFile(const std::string& path);
// Writes the bytes to path, replacing it; false on failure.
bool writeFile(const std::string& path, const std::string& bytes);

// The golden file's bytes from the test-data folder (empty when it is missing).
std::string golden(const std::string& name);

} // namespace plindar_test
