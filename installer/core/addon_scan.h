// The scan that lists the add-on files below a folder.
#pragma once
#include <QStringList>
#include <QtGlobal>

// Whether an add-on whose relative path has relativeBytes bytes, below a
// folder of folderBytes bytes, is reached by its whole path (folder, "/",
// relative) within the system's limit: the scan lists only those, and the
// install pass installs only those, so that each can be listed again.
bool fitsPathLimit(qsizetype folderBytes, qsizetype relativeBytes);

// The relative paths ("Tool", "Sub/Tool") of every file below folder, deep,
// in name order and depth first. Folders are not entries but are entered,
// package folders too; symbolic links to folders are listed as nothing and
// not entered. A path whose first character is "_" or "." is skipped, and so
// is everything below such a top-level folder; so is an item with an
// auxiliary name (auxiliaryName), a pass's copy in flight, and every Trash
// folder (trashFolders) with all below it, at any depth. A missing or unreadable folder, an empty
// path or a relative one (which would name something below the working folder) gives an empty list.
// Files that cannot be listed because their path (or a folder's above them)
// is not valid UTF-8, or is as long as the system's limit or longer, are
// left out and counted in *unlisted when given.
QStringList scanAddonFolder(const QString& folder, qint64* unlisted = nullptr);
