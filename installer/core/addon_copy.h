// One add-on's file work in the copy phase: the piece that the copy thread
// runs for each ticked add-on, a function of the files alone.
#pragma once
#include "staged_copy.h"
#include <QString>

class desktopServices;

// Installs the add-on name from the installer item folder path into the
// destination folder destFullPath (ending in "/"), creating missing
// subfolders, over whatever file is there; a folder in the way is exchanged
// for the whole copy and then removed, followed by a one-second wait. False,
// with the reason in *reason when given, when the add-on is not installed
// (also when destFullPath is no absolute path, or when a folder on its way is
// a symbolic link); the installed file or folder is then kept as it was.
// progress, when given, follows the copy and can cancel it. Touches nothing
// but the files, through services, so that the copy thread may run it.
bool fileDeleteAndCopy(desktopServices& services, const QString& destFullPath, const QString& path,
                       const QString& name, QString* reason = nullptr,
                       copyProgress* progress = nullptr);
