// Helpers for the installer's tests: the temporary home, files with chosen
// dates, and an alert sheet host that records sheets and answers them later.
// A helper that cannot do its work fails the running test (failTest).
#pragma once
#include "alert_sheet.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <ostream>
#include <vector>

// Lets GoogleTest print texts as text in its failure messages.
void PrintTo(const QString& text, std::ostream* out);

// The temporary HOME that test_main.cpp made for this test process.
QString testHome();

// Writes bytes to path, making missing folders.
void writeFile(const QString& path, const QByteArray& bytes);
// The whole file at path, or an empty array when it cannot be read.
QByteArray readFile(const QString& path);
// Sets the modification time of a file or a folder, the date the installer
// compares on Linux; dates after 1970.
void setFileDate(const QString& path, const QDateTime& date);
// The modification time of path.
QDateTime fileDate(const QString& path);
// Every name in folder, hidden ones too, sorted.
QStringList folderEntries(const QString& folder);
// Every item below folder, hidden ones too, in name order, one line each:
// its relative path, kind, permissions, modification time, and for a file
// its size and a hash of its bytes, for a link its target (a pipe or a
// device is never opened). Equal snapshots mean nothing below folder changed.
QStringList treeSnapshot(const QString& folder);
// Writes bytes to a file whose path is given as bytes (a name that is not
// UTF-8, say); its folder must exist.
void writeRawFile(const QByteArray& path, const QByteArray& bytes);
// Makes the folders of names one inside the other below folder, by folder
// descriptors, so that the chain may pass the system's path length limit,
// and writes a file named file at its end.
void makeFolderChain(const QString& folder, const QStringList& names, const QByteArray& file);
// Removes folder and everything below it, by folder descriptors, however
// deep; a missing folder is no failure.
void removeTree(const QString& folder);
// The path that the Trash's info file infoFile puts its item back at: its
// Path= line, percent-decoded; relative for the Trash of a volume (then
// relative to the volume's top folder). Empty when there is none.
QString trashInfoPath(const QString& infoFile);
// A settings file: an unused first string, then the destination subfolder.
QByteArray prefBytes(const QByteArray& first, const QByteArray& subfolder);

// Records each sheet and answers it only when the test says so, from the
// event loop, never inside beginAlertSheet.
class recordingSheetHost : public alertSheetHost {
public:
    struct sheet {
        alertSheetTexts texts;
        std::function<void(int)> didEnd;
        bool answered = false;
    };

    void beginAlertSheet(const alertSheetTexts& texts,
                         std::function<void(int returnCode)> didEnd) override;

    // Answers the oldest unanswered sheet with returnCode through a zero
    // timer and runs the event loop until its end handler has run; false
    // when no sheet waits.
    bool answer(int returnCode);
    // The sheets not answered yet.
    int pendingCount() const;
    // The newest sheet; the test must have seen one.
    const sheet& last() const { return sheets.back(); }

    std::vector<sheet> sheets;
};

// Runs the event loop for a bounded number of rounds, until done() holds.
bool runEventsUntil(const std::function<bool()>& done);
// Runs the event loop until done() holds, for work that another thread does
// (the copy thread's): gives up after a minute, a bound against a hang and
// no measure of speed. Whether done() holds.
bool runEventsUntilOtherThread(const std::function<bool()>& done);
