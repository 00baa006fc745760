// One add-on's file work in the copy phase: the piece that the copy thread
// runs for each ticked add-on, a function of the files alone.
#pragma once
#include "pass_account.h"
#include "staged_copy.h"
#include <QString>

class desktopServices;

// Installs the add-on name from the installer item folder path into the
// destination folder destFullPath (ending in "/"), creating missing
// subfolders, over whatever file is there; a folder in its place goes to the
// Trash (see desktopServices::replaceFolderWithCopy). installed when nothing
// of its name was there, replaced over a file, replacedFolder when a folder
// went to the Trash; failed, with the reason in *reason when given, when the
// add-on is not installed: what addonPlaceProblem finds on its way, a copy
// that fails, a source that changes while it is copied, a folder that cannot
// be moved to the Trash. The installed file or folder is then kept as it was.
// progress, when given, follows the copy and can cancel it. Touches nothing
// but the files, through services, so that the copy thread may run it.
addonOutcome fileDeleteAndCopy(desktopServices& services, const QString& destFullPath,
                               const QString& path, const QString& name, QString* reason = nullptr,
                               copyProgress* progress = nullptr);
