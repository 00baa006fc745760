// The desktop services the installer's logic relies on: files and paths,
// creation dates, the Trash and the bundle's location.
#pragma once
#include "staged_copy.h"
#include <QDateTime>
#include <QString>
#include <optional>

// What came of putting a copy in an add-on's place.
enum class replaceOutcome {
    replaced,      // the copy is in place
    failed,        // not made or not put in place; the reason is the system's
    sourceChanged, // the source changed while it was copied
    notTrashed,    // the folder in the way could not go to the Trash
    staged,        // the copy is whole beside target and waits in its batch
};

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

    // The user's home folder: HOME when it is set, else the running user's
    // entry in the password database (homeFolder); may be empty or relative,
    // which homeFolderProblem tells.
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

    // Puts a copy of the regular file at source at target, replacing
    // whatever file or symbolic link is there: the copy is made beside
    // target, unnamed until it is whole where the system allows (see
    // stagedCopy), takes the source's permissions and creation date, is
    // flushed to disk and then renamed over target. replaced, or why not,
    // with the system's reason in *reason when given (failed), or
    // sourceChanged when the source changed while it was copied; target is
    // then as it was and no auxiliary file is left. A folder at target
    // makes it fail. progress, when given, follows the bytes and can cancel
    // the copy. When progress names a batch, the copy is left unflushed in
    // it instead (staged), to be flushed and renamed over target with the
    // batch's other copies (copyBatch::commit).
    virtual replaceOutcome replaceWithCopy(const QString& source, const QString& target,
                                           QString* reason = nullptr,
                                           copyProgress* progress = nullptr);
    // Puts a copy of the regular file at source in the place of the folder
    // at target: the copy is made whole beside it, as above; then the
    // folder goes to the Trash whole, in one move (moveToTrash), and the
    // copy is renamed into its place. So the folder is at every moment whole
    // at target or in the Trash, from where a file manager puts it back at
    // target, and the add-on is whole at target or not there. replaced, or
    // why not: failed or sourceChanged as above, the folder then as it was;
    // notTrashed, with the Trash's reason, when the folder cannot be moved
    // there, and then it stays; failed with the reason when the copy cannot
    // take the place after the folder has gone (it is in the Trash then).
    // No auxiliary file is left. progress as for replaceWithCopy; with a
    // batch, the folder goes to the Trash and the copy takes its place once
    // the batch is on disk (staged).
    virtual replaceOutcome replaceFolderWithCopy(const QString& source, const QString& target,
                                                 QString* reason = nullptr,
                                                 copyProgress* progress = nullptr);

    // Moves the item at path to the platform's trash and returns once it is
    // there; false, with the reason in *reason when given, when it is not.
    virtual bool moveToTrash(const QString& path, QString* reason = nullptr);

private:
    // Copies source beside target into progress's batch, unflushed.
    replaceOutcome stageCopy(const QString& source, const QString& target, bool folderInWay,
                             QString* reason, copyProgress* progress);

    QString bundle;
    auxiliaryKind copyKind = auxiliaryKind::unnamedWherePossible;
};
