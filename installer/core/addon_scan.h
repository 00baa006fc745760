// The scan that lists the add-on files below a folder.
#pragma once
#include <QStringList>

// The relative paths ("Tool", "Sub/Tool") of every file below folder, deep,
// in name order and depth first. Folders are not entries but are entered,
// package folders too; symbolic links to folders are listed as nothing and
// not entered. A path whose first character is "_" or "." is skipped, and so
// is everything below such a top-level folder. A missing or unreadable
// folder gives an empty list.
QStringList scanAddonFolder(const QString& folder);
