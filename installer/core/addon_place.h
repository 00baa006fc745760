// Where an add-on goes in the destination folder, and what on its way
// stands against it: the checks that the install pass's decision, its plan
// and its copy make alike, so that a plan shows the failure its pass meets.
#pragma once
#include <QString>

// Why the add-on name cannot go into destFullPath (ending in "/"), in the
// words of the account ("its folder "Sub" is not a folder."), or empty when
// nothing stands against it: no absolute destination folder; a path longer
// than the list of installed add-ons can show; a folder on its way that is
// a symbolic link, is no folder, or is a Trash folder; a Trash folder in its
// own place. Folders missing on its way are no problem: the copy makes them.
// Reads the files, changes nothing.
QString addonPlaceProblem(const QString& destFullPath, const QString& name);
