// The names of the atomic write's named auxiliary files, and the sweep that
// removes those a killed run left behind. The sweep must never touch what is not
// such a leftover: the name is one no person or program writes by chance, and a
// file is removed only when everything about it says a run of plindar made it
// and no process holds it any more. Where that cannot be told, it stays: a stray
// auxiliary file costs disk space, a removed file of the user's costs the user.
#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>

namespace plindar_core {

// A fresh name for an auxiliary file: auxiliaryPrefix and 24 random letters and
// digits (some 142 bits), 41 bytes in all, so that it fits any folder.
std::string auxiliaryName();
inline constexpr std::string_view auxiliaryPrefix = ".plindar-partial-";

// Whether name has exactly the shape that auxiliaryName makes.
bool isAuxiliaryName(std::string_view name);

// Removes from the folder at folderFd (a descriptor that may only search it; the
// listing is opened from it) every entry that is a leftover of a run gone: its
// name has the auxiliary shape and is not keep (the run's own output name in that
// folder); it is a regular file, seen without following a link and before it is
// opened, owned by the running user, with one name only, and not the file
// document (the run's own output); no process holds it open or locked. Every other
// entry stays; so does everything when the folder cannot be read. It reports
// nothing: the output is in place whatever the sweep finds.
void removeLeftovers(int folderFd, std::string_view keep, const struct stat& document);

} // namespace plindar_core
