// The Trash folders that no pass lists, installs into or moves to the Trash:
// those of volumes (".Trash", ".Trash-1000") and the user's own, at any depth
// below the destination folder. An uninstall on a volume mounted there makes
// such a folder; listing it would offer the Trash for the Trash.
#pragma once
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

// Whether name is that of a volume's Trash folder: ".Trash", or ".Trash-"
// followed by a user number.
bool isTrashFolderName(std::string_view name);

// Tells Trash folders from other folders. It knows the user's own Trash
// folder by its identity, taken when it is made, so that a link or a mount
// that brings it below the destination folder is seen as well.
class trashFolders {
public:
    // The user's own Trash folder is that of userTrashFolder(homeFolder());
    // none when it does not exist.
    trashFolders();

    // Whether the folder named name, of the status status (seen without
    // following a link), is a Trash folder.
    bool isTrash(std::string_view name, const struct stat& status) const;

private:
    bool userTrashKnown = false;
    dev_t userTrashDevice = 0;
    ino_t userTrashInode = 0;
};
