// Trash folders by name and, for the user's own, by identity.
#include "trash_folders.h"
#include "home_folder.h"
#include <QFile>
#include <algorithm>
#include <cctype>

bool isTrashFolderName(std::string_view name) {
    constexpr std::string_view trash = ".Trash";
    if (!name.starts_with(trash)) {
        return false;
    }
    name.remove_prefix(trash.size());
    if (name.empty()) {
        return true;
    }
    // ".Trash-1000": a dash and the user's number.
    if (name.front() != '-' || name.size() < 2) {
        // For ".Trashed" the rest is "ed", which has no dash; for ".Trash-" it is "-" alone,
        // turned away here because all_of is true of an empty range.
        return false;
    }
    name.remove_prefix(1);
    // isdigit is undefined for negative values, which a plain char may hold for non-ASCII bytes.
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

trashFolders::trashFolders() {
    struct stat status {};
    const QByteArray path = QFile::encodeName(userTrashFolder(homeFolder()));
    // stat follows links, so a Trash folder reached through one is known by its target's identity.
    if (!path.isEmpty() && stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)) {
        userTrashKnown = true;
        userTrashDevice = status.st_dev;
        userTrashInode = status.st_ino;
    }
}

bool trashFolders::isTrash(std::string_view name, const struct stat& status) const {
    // A plain file named ".Trash" ends here, before its name counts.
    if (!S_ISDIR(status.st_mode)) {
        return false;
    }
    if (isTrashFolderName(name)) {
        return true;
    }
    // Inode numbers are unique only within a device, so both must match.
    return userTrashKnown && status.st_dev == userTrashDevice && status.st_ino == userTrashInode;
}
