// The uninstall pass's work: every ticked add-on whose file is in the
// destination folder goes to the Trash, one file at a time, in list order;
// nothing is deleted outright, and flags, list and folders stay as they are.
#pragma once
#include "pass_plan.h"
#include <QString>
#include <optional>

class desktopServices;
class listController;
class passAccount;

// The uninstall pass's decision on the add-on at index of list: nothing
// when it is not ticked; refuse, with the reason, when addonPlaceProblem
// finds one (a folder on its way that is a link or a Trash); trash when its
// file is in destFullPath, else nothing (passed over). Changes nothing; the
// pass and its plan both decide through it.
std::optional<planEntry> uninstallCheck(desktopServices& services, const listController& list,
                                        qint64 index, const QString& destFullPath);

// Moves the file at path to the Trash and returns once it is there; false,
// with the reason in *reason when given, when it is not.
bool moveFileToTrash(desktopServices& services, const QString& path, QString* reason = nullptr);

// Moves each add-on that uninstallCheck gives to the Trash, recording in
// account whether it went (trashed) or stayed (failed, with the reason, also
// for refuse). A file that cannot be trashed is passed over; the others
// still go. Writes nothing into the destination folder.
void trashTickedAddons(desktopServices& services, const listController& list,
                       const QString& destFullPath, passAccount& account);
