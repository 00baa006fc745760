// Mounting the tests' small file systems in a private mount namespace.
#include "small_file_system.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

namespace plindar_test {

smallFileSystem::smallFileSystem(const std::string& where, std::size_t bytes) : where(where) {
    if (unshare(CLONE_NEWNS) != 0) {
        why = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
        return;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = std::string("making / private: ") + std::strerror(errno);
        return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (mount("tmpfs", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        why = std::string("mounting a tmpfs: ") + std::strerror(errno);
        return;
    }
    mounted = true;
}

smallFileSystem::~smallFileSystem() {
    if (mounted) {
        umount2(where.c_str(), MNT_DETACH); // on failure the namespace goes with the process
    }
}

} // namespace plindar_test
