// Helpers shared by the add-on's tests: a temporary folder, whole-file reads
// and writes, and running the built plindar with a given standard input.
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

// The file's bytes; std::nullopt when it cannot be read.
std::optional<std::string> readFile(const std::string& path);
// Writes the bytes to path, replacing it; false on failure.
bool writeFile(const std::string& path, const std::string& bytes);

// What a run of the program left behind.
struct runResult {
    int exitStatus = -1; // -1 when it did not exit normally
    std::string out;
    std::string err;
    std::string unreadInput; // pipe only: what the program left in its standard input
};

// How the program's standard input is fed.
enum class stdinKind { pipe, regularFile, folder };

// Runs the built plindar with args (after the program name), feeding input.
runResult runPlindar(const std::vector<std::string>& args, const std::string& input,
                     stdinKind kind = stdinKind::pipe);

// The golden file's bytes from the test-data folder (empty when it is missing).
std::string golden(const std::string& name);

} // namespace plindar_test
