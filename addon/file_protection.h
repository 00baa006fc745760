// What keeps a file as private as it was when the atomic write replaces it:
// its owner and group, its permission bits and its extended attributes, the
// access control list among them, carried onto the file that takes its place.
#pragma once

#include <string>
#include <sys/stat.h>

namespace plindar_core {

// Gives the new file fd what protects the regular file old, which lies in the
// folder folderFd under name, before a byte of the new file is written:
// - its owner and group where the process may set them (a privileged process
//   always; otherwise the group, when the user belongs to it);
// - its read, write and execute bits, never its set-user-ID, set-group-ID or
//   sticky bit, and no group bits when its group could not be kept;
// - its extended attributes that the process may set, its access control list
//   (system.posix_acl_access) included, so that the list is exactly the old one,
//   or none when the old file has none (a list the folder's default would have
//   given the new file goes). Attributes that vouch for the old file's bytes or
//   grant privileges (security.capability, security.ima, security.evm) are not
//   carried over.
// False when the access control list could not be made exactly as before (it
// could not be read, set or removed, or the group changed); the new file then
// keeps only the owner's bits, never wider than the old one.
bool keepProtection(int fd, int folderFd, const std::string& name, const struct stat& old);

} // namespace plindar_core
