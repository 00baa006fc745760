// The lock that lets one pass at a time work on a destination folder, in
// this process or any other: an exclusive lock (flock) on the folder
// itself, so that no file of its own appears where the list would show it.
#pragma once
#include "file_descriptor.h"
#include <QString>

class passLock {
public:
    // What came of one try.
    enum class result {
        taken,    // held from now until release, or until the lock goes
        busy,     // another pass holds it; try again later
        noFolder, // the folder cannot be opened or locked: nothing to guard
    };

    // Tries once, without waiting, to take the lock on folder; a lock held
    // already is given up first.
    result tryTake(const QString& folder);
    // Gives the lock up; nothing when none is held.
    void release() { locked.reset(); }
    bool held() const { return locked.isOpen(); }

private:
    fileDescriptor locked;
};
