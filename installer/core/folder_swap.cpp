// The exchange of two names in one folder, and the two renames where the
// file system cannot exchange.
#include "folder_swap.h"
#include "install_leftovers.h"
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether an exchange failed only because the system or the file system
// does not offer it, so that two renames may stand in for it.
bool exchangeRefused(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// Exchanges the two names in one step; 0, or the system's error number.
int exchangeNames(int folder, const std::string& first, const std::string& second) {
#if defined(RENAME_EXCHANGE)
    if (renameat2(folder, first.c_str(), folder, second.c_str(), RENAME_EXCHANGE) == 0) {
        return 0;
    }
    return errno;
#elif defined(RENAME_SWAP)
    if (renameatx_np(folder, first.c_str(), folder, second.c_str(), RENAME_SWAP) == 0) {
        return 0;
    }
    return errno;
#else
    (void)folder;
    (void)first;
    (void)second;
    return ENOSYS;
#endif
}

// A fresh auxiliary name that nothing in the folder has yet.
std::string unusedAuxiliaryName(int folder) {
    for (;;) {
        std::string name = auxiliaryName();
        struct stat status {};
        // Any other failure than "no such name" shows again in the rename.
        if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            return name;
        }
    }
}

} // namespace

int swapIntoPlace(int folder, const std::string& incoming, const std::string& target,
                  std::string& aside) {
    const int exchanged = exchangeNames(folder, incoming, target);
    if (exchanged == 0) {
        aside = incoming;
        return 0;
    }
    if (!exchangeRefused(exchanged)) {
        return exchanged;
    }
    const std::string moved = unusedAuxiliaryName(folder);
    if (renameat(folder, target.c_str(), folder, moved.c_str()) != 0) {
        return errno;
    }
    if (renameat(folder, incoming.c_str(), folder, target.c_str()) != 0) {
        const int error = errno;
        // Back where it was. A rename within one folder that has just
        // worked hardly fails the other way; if it does, nothing more can be
        // tried, and the folder stays whole under its auxiliary name (where
        // the next pass's cleanup would remove it).
        renameat(folder, moved.c_str(), folder, target.c_str());
        return error;
    }
    aside = moved;
    return 0;
}
