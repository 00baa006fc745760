// The dates of two copies compared at whole seconds.
#include "copy_dates.h"

namespace {

// The whole second that date falls in, before 1970 as after.
qint64 wholeSecond(const QDateTime& date) {
    const qint64 ms = date.toMSecsSinceEpoch();
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

} // namespace

dateOrder compareCopyDates(const std::optional<QDateTime>& installed,
                           const std::optional<QDateTime>& offered) {
    if (!installed || !offered) {
        return dateOrder::unknown;
    }
    const qint64 installedSecond = wholeSecond(*installed);
    const qint64 offeredSecond = wholeSecond(*offered);
    if (installedSecond > offeredSecond) {
        return dateOrder::installedNewer;
    }
    return installedSecond == offeredSecond ? dateOrder::sameDate : dateOrder::offeredNewer;
}
