// The names of an install pass's in-flight copies, and the sweep of those a
// killed pass left. The sweep must never touch what is not such a leftover:
// the name is one no person or program writes by chance, and a file goes
// only when everything about it says a pass made it and no process holds it
// any more. Where that cannot be told, it stays: a stray copy costs disk
// space, a removed file of the user's costs the user.
#pragma once
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

// The fixed part of every in-flight copy's name.
inline constexpr std::string_view auxiliaryPrefix = ".VESKAInstaller-in-flight-";

// A fresh name for an in-flight copy: auxiliaryPrefix and 24 random letters
// and digits (some 142 bits), 50 bytes in all, so that it fits any folder.
std::string auxiliaryName();

// Whether name has exactly the shape that auxiliaryName makes; the older
// ".installing-" and six characters is not it.
bool isAuxiliaryName(std::string_view name);

// Removes from each folder of folders (relative to destFullPath, "" for the
// destination folder itself; the folders where a pass is about to install)
// every entry that is a leftover of a pass gone: its name has the auxiliary
// shape; it is a regular file, seen without following a link and before it
// is opened, owned by the running user, with one name only; and no process
// holds it open or locked (every pass locks its copy from the moment it
// exists until it is renamed in). A folder reached through a symbolic link,
// a Trash folder and everything else stay. The number of files removed; 0
// also when a folder is missing or cannot be read.
int removeInstallLeftovers(const QString& destFullPath, const QStringList& folders);
