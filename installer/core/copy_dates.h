// Which of two copies of an add-on is newer, by their dates at whole
// seconds: copiers such as `cmake --install` keep file times to the second,
// so a finer difference says nothing about which copy is newer.
#pragma once
#include <QDateTime>
#include <optional>

// How the installed copy's date stands to the offered copy's.
enum class dateOrder {
    installedNewer, // later by its whole seconds
    sameDate,       // within the same second
    offeredNewer,   // the offered copy is later by its whole seconds
    unknown,        // either date could not be read
};

// The order of the two dates, each cut to its whole second (10.9 s and 10.2 s
// are the same date, 11.0 s is newer than 10.9 s).
dateOrder compareCopyDates(const std::optional<QDateTime>& installed,
                           const std::optional<QDateTime>& offered);
