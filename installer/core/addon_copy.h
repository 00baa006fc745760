// One add-on's file work in the copy phase: the piece that the copy thread
// runs for each ticked add-on, a function of the files alone.
#pragma once
#include "pass_account.h"
#include "staged_copy.h"
#include <QString>
#include <atomic>
#include <deque>
#include <functional>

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

// How many add-ons, and how many of their bytes, one batch of
// installAddonBatch holds at most before it flushes: enough that the flush
// costs little per add-on, few enough that a stop is soon done.
inline constexpr std::size_t batchAddons = 128;
inline constexpr long long batchBytes = 256LL << 20;

// One add-on of a batch: which it is and, once the batch is back, whether
// it was begun and what came of it.
struct addonCopy {
    qint64 index = -1; // its place in the add-on list
    QString name;
    bool begun = false;
    addonOutcome outcome = addonOutcome::failed;
    QString reason; // when failed
    copyProgress progress;
};

// Installs addons in their order, each as fileDeleteAndCopy does, but with
// one flush for them all: each copy is made whole beside its place, then
// the batch is flushed to disk, renamed in and its folders flushed
// (copyBatch), and only then is each outcome known; a folder in the way
// goes to the Trash after the flush. begun(k) is called before add-on k is
// begun. No further add-on is begun once stop is set (a copy in hand stops
// through its progress), the batch holds batchBytes, or it holds as many
// copies as the process may keep open (each holds two descriptors); those
// not begun are left as they are, and what is already copied is put in
// place.
void installAddonBatch(desktopServices& services, const QString& destFullPath, const QString& path,
                       std::deque<addonCopy>& addons, const std::atomic<bool>& stop,
                       const std::function<void(std::size_t k)>& begun);
