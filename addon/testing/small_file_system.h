// A small tmpfs over a folder, in a mount namespace of the test process's own,
// so that nothing stays mounted whatever happens to the test: a full file
// system, or a private /tmp.
#pragma once

#include <cstddef>
#include <string>

namespace plindar_test {

// Mounts a tmpfs of the given size over where, for this process and the
// programs it starts from now on; needs root (or a user namespace's).
class smallFileSystem {
public:
    smallFileSystem(const std::string& where, std::size_t bytes);
    ~smallFileSystem();
    smallFileSystem(const smallFileSystem&) = delete;
    smallFileSystem& operator=(const smallFileSystem&) = delete;

    // Empty when mounted; otherwise why not.
    const std::string& failure() const { return why; }

private:
    std::string where;
    std::string why;
    bool mounted = false;
};

} // namespace plindar_test
