// Carrying the owner, the permission bits and the extended attributes of a
// replaced file onto its successor, with every failure leaning towards the
// narrower file.
#include "file_protection.h"

#include "file_descriptor.h"
#include "file_state.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/xattr.h>
#include <unistd.h>
#ifdef __APPLE__
#include <sys/acl.h>
#endif

namespace plindar_core {

namespace {

constexpr mode_t permissionBits = 0777;
constexpr mode_t groupBits = 0070;
constexpr mode_t ownerBits = 0700;

// Linux keeps the access control list as this attribute; the mode's group bits
// are its mask.
constexpr std::string_view accessList = "system.posix_acl_access";

// Attributes that are not the new file's to have: a grant of privileges, as the
// set-ID bits are, and the integrity marks of the old file's bytes.
bool notCarriedOver(std::string_view name) {
    return name == "security.capability" || name == "security.ima" || name == "security.evm";
}

// The old file as the attribute calls reach it, pinned without being opened (on
// Linux) or opened for reading without blocking, and checked to be the old file.
class attributeSource {
public:
    attributeSource(int folderFd, const std::string& name, const struct stat& old) {
#ifdef O_PATH
        // The calls take the pin's name under /proc, which reaches exactly the pinned
        // file and needs no right to read it: the list is readable to anyone who may
        // reach the file.
        fd = fileDescriptor(openat(folderFd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        path = "/proc/self/fd/" + std::to_string(fd.get());
#else
        fd = fileDescriptor(openat(folderFd, name.c_str(),
                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
#endif
        struct stat now {};
        if (fd.isOpen() &&
            (fstat(fd.get(), &now) != 0 || !S_ISREG(now.st_mode) || !sameFile(now, old))) {
            (void)fd.close(); // not the file that was looked at: its attributes are no guide
        }
    }

    bool isOpen() const {
        return fd.isOpen();
    }

    // The attributes' names, each ended by a NUL: std::nullopt when they cannot
    // be listed; empty when there are none or the file system keeps none.
    std::optional<std::string> names() const {
        return sized([this](char* into, std::size_t size) {
#ifdef O_PATH
            return listxattr(path.c_str(), into, size);
#elif defined(__APPLE__)
            return flistxattr(fd.get(), into, size, 0);
#else
            return flistxattr(fd.get(), into, size);
#endif
        });
    }

    // The attribute's value; std::nullopt when it cannot be read.
    std::optional<std::string> value(const char* name) const {
        return sized([this, name](char* into, std::size_t size) {
#ifdef O_PATH
            return getxattr(path.c_str(), name, into, size);
#elif defined(__APPLE__)
            return fgetxattr(fd.get(), name, into, size, 0, 0);
#else
            return fgetxattr(fd.get(), name, into, size);
#endif
        });
    }

#ifdef __APPLE__
    int get() const {
        return fd.get();
    }
#endif

private:
    // What read gives, asked for its size first and again while it grows.
    template <class Read> static std::optional<std::string> sized(Read read) {
        for (;;) {
            const ssize_t size = read(nullptr, 0);
            if (size < 0) {
                if (errno == ENOTSUP) {
                    return std::string(); // a file system that keeps no attributes
                }
                return std::nullopt;
            }
            std::string bytes(static_cast<std::size_t>(size), '\0');
            const ssize_t got = size == 0 ? 0 : read(bytes.data(), bytes.size());
            if (got >= 0) {
                bytes.resize(static_cast<std::size_t>(got));
                return bytes;
            }
            if (errno != ERANGE) {
                return std::nullopt;
            }
        }
    }

    fileDescriptor fd;
    std::string path;
};

bool setValue(int fd, const std::string& name, const std::string& value) {
#ifdef __APPLE__
    return fsetxattr(fd, name.c_str(), value.data(), value.size(), 0, 0) == 0;
#else
    return fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) == 0;
#endif
}

#ifdef __APPLE__
// macOS keeps the access control list apart from the attributes.
bool copyAccessList(int fd, const attributeSource& old) {
    acl_t list = acl_get_fd_np(old.get(), ACL_TYPE_EXTENDED);
    if (list == nullptr && errno != ENOENT) {
        return false;
    }
    // None on the old file (ENOENT): an empty one on the new file, in place of
    // what the folder gave it.
    if (list == nullptr) {
        list = acl_init(0);
    }
    const bool set = list != nullptr && acl_set_fd_np(fd, list, ACL_TYPE_EXTENDED) == 0;
    if (list != nullptr) {
        acl_free(list);
    }
    return set;
}
#endif

// Copies the old file's attributes onto fd; true when its access control list
// is now exactly the old one's (none included).
bool copyAttributes(int fd, int folderFd, const std::string& name, const struct stat& old) {
    const attributeSource source(folderFd, name, old);
    const std::optional<std::string> names = source.isOpen() ? source.names() : std::nullopt;
    if (!names) {
        return false; // whether a list protects the old file cannot be told
    }
    bool listCopied = false;
    bool hadList = false;
    for (std::size_t at = 0; at < names->size();) {
        const std::string attribute(names->c_str() + at);
        at += attribute.size() + 1;
        if (attribute.empty() || notCarriedOver(attribute)) {
            continue;
        }
        const bool isList = attribute == accessList;
        hadList = hadList || isList;
        const std::optional<std::string> value = source.value(attribute.c_str());
        // Any other attribute that cannot be read (user.* needs the right to read
        // the file) or set (trusted.* needs privileges) describes the file without
        // deciding who may read it, so the new file goes without it.
        const bool copied = value && setValue(fd, attribute, *value);
        listCopied = listCopied || (isList && copied);
    }
#ifdef __APPLE__
    (void)hadList;
    return copyAccessList(fd, source);
#else
    if (hadList) {
        return listCopied;
    }
    // The old file has none; one the folder's default list gave the new file goes.
    return fremovexattr(fd, accessList.data()) == 0 || errno == ENODATA || errno == ENOTSUP;
#endif
}

} // namespace

bool keepProtection(int fd, int folderFd, const std::string& name, const struct stat& old) {
    // Only a privileged process may give the file away, and only a member of the
    // group may hand it to that group; otherwise it stays the process's own. The
    // owner goes first, since a change of owner clears the set-ID bits.
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
        (void)fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    struct stat now {};
    const bool groupKept = fstat(fd, &now) == 0 && now.st_gid == old.st_gid;
    const bool listKept = copyAttributes(fd, folderFd, name, old);
    // The group bits speak for the old group alone; with a list they are its mask.
    mode_t bits = old.st_mode & permissionBits;
    if (!groupKept) {
        bits &= ~groupBits;
    }
    if (!listKept) {
        bits &= ownerBits;
    }
    // After the list, whose mask the group bits set. A file system without
    // permission bits refuses or ignores this; the file then keeps the 0600 it was
    // made with, never wider than the old one.
    (void)fchmod(fd, bits);
    return groupKept && listKept;
}

} // namespace plindar_core
