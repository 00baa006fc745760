// The desktop services the installer's logic relies on: files and paths,
// creation dates, the one-second wait, the Trash and the bundle's location.
#pragma once
#include "staged_copy.h"
#include <QDateTime>
#include <QString>
#include <optional>

// One object serves the add-on list and the passes. Every operation works on
// absolute paths given as text; none of them throws. The virtual ones are
// seams where a test puts in a failure or counts a call. The file
// operations keep no state, so the copy phase may call them from a thread
// of its own while the window's thread reads files through the same object.
class desktopServices {
public:
    desktopServices();
    virtual ~desktopServices() = default;
    desktopServices(const desktopServices&) = delete;
    desktopServices& operator=(const desktopServices&) = delete;

    // The application's bundle: on macOS its .app folder, elsewhere the
    // executable file itself, which stands for the bundle. Taken from the
    // running application at construction when one exists, else empty.
    QString bundlePath() const { return bundle; }
    // Points the folder search at another bundle (tests, other front ends).
    void setBundlePath(const QString& path) { bundle = path; }

    // Makes every copy a named auxiliary file from the start, as where the
    // system has no unnamed files (tests of that path).
    void setAuxiliaryKind(auxiliaryKind kind) { copyKind = kind; }

    // The user's home folder, from HOME; never ends in "/" unless it is "/".
    QString homePath() const;

    // The path with empty and "." components dropped and each ".." resolved
    // against the component before it; no symbolic link is resolved.
    static QString standardizePath(const QString& path);

    // Whether anything (file or folder, symbolic links followed) exists at path.
    bool fileExists(const QString& path) const;
    // Whether a folder exists at path, symbolic links followed.
    bool isFolder(const QString& path) const;
    // Whether a real folder, not a symbolic link to one, is at path.
    bool isRealFolder(const QString& path) const;
    // Whether path itself is a symbolic link, whatever it leads to.
    bool isSymbolicLink(const QString& path) const;

    // The date that decides which copy of an add-on is newer: the birth time
    // on macOS, the modification time elsewhere (a copy there always gets a
    // new birth time). Nothing when the item does not exist or has no such date.
    std::optional<QDateTime> creationDate(const QString& path) const;

    // Creates the folder and every missing parent; true when it exists afterwards.
    bool createDirectory(const QString& path) const;

    // Removes the item at path, a folder with everything in it; false, with
    // the reason in *reason when given, when anything of it is left.
    virtual bool removeItem(const QString& path, QString* reason = nullptr);

    // Puts a copy of the regular file at source at target, replacing
    // whatever file or symbolic link is there: the copy is made beside
    // target, unnamed until it is whole where the system allows (see
    // stagedCopy), takes the source's permissions and creation date, is
    // flushed to disk and then renamed over target. On failure returns false
    // with the system's reason in *reason when given; target is then as it
    // was and no auxiliary file is left. A folder at target makes it fail.
    // progress, when given, follows the bytes and can cancel the copy.
    virtual bool replaceWithCopy(const QString& source, const QString& target,
                                 QString* reason = nullptr, copyProgress* progress = nullptr);
    // Puts a copy of the regular file at source in the place of the folder
    // at target: the copy is made whole beside it, as above, and exchanged
    // with the folder, so that target holds the folder or the whole copy at
    // every moment (see swapIntoPlace for file systems that cannot exchange).
    // The folder is then whole at *asidePath, under an auxiliary name, for
    // the caller to remove. On failure returns false with the reason in
    // *reason when given; the folder is then at target as it was and no
    // auxiliary item is left. progress as for replaceWithCopy.
    virtual bool replaceFolderWithCopy(const QString& source, const QString& target,
                                       QString* asidePath, QString* reason = nullptr,
                                       copyProgress* progress = nullptr);

    // Moves the item at path to the platform's trash and returns once it is
    // there; false, with the reason in *reason when given, when it is not.
    virtual bool moveToTrash(const QString& path, QString* reason = nullptr);

    // Waits one second while the event loop of the calling thread keeps
    // running, user input held back until the wait is over.
    virtual void waitOneSecond();

private:
    QString bundle;
    auxiliaryKind copyKind = auxiliaryKind::unnamedWherePossible;
};
