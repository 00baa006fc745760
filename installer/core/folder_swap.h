// Putting a new item in the place of a folder without a moment in which
// the place holds neither.
#pragma once
#include <string>

// Puts the item named incoming in the place of the item named target, both
// in the open folder fd, and gives the item that was at target a name of
// its own, returned in aside: incoming's name after an exchange, a fresh
// auxiliary name otherwise. Where the system and the file system exchange
// two names in one step (Linux renameat2, macOS renameatx_np), target holds
// one of the two items at every moment; elsewhere it takes two renames,
// between which target holds nothing for an instant. 0 on success, else the
// system's error number; both items are then where they were.
int swapIntoPlace(int folder, const std::string& incoming, const std::string& target,
                  std::string& aside);
