// The user's home folder and Trash folder, found as GLib finds them but read
// afresh at every call (GLib keeps the first answer for the whole process).
#pragma once
#include <QString>

// HOME when it is set, even to nothing; else the home folder of the running
// user's entry in the password database; empty when neither gives one.
QString homeFolder();

// Why a home folder cannot hold the destination folder.
enum class homeProblem {
    none,      // an absolute path of a folder (links followed)
    notSet,    // empty: HOME is empty, or unset with no home in the password database
    relative,  // not an absolute path
    notFolder, // nothing there, or no folder
};

// What stands against home as the base of the destination folder.
homeProblem homeFolderProblem(const QString& home);

// The user's own Trash folder: "Trash" in $XDG_DATA_HOME when that is an
// absolute path, else in home's ".local/share". Never fails.
QString userTrashFolder(const QString& home);
