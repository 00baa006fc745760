// The display check made before the program chooses its front end.
#include "display_check.h"
#include <QStringList>

// Judges from the environment variables alone whether a window could open, without contacting any
// display; a variable set to an empty string counts as unset.
bool displayAvailable(const QProcessEnvironment& environment) {
#if defined(Q_OS_MACOS) || defined(Q_OS_WIN)
    Q_UNUSED(environment);
    return true;
#else
    const bool x11 = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    // "wayland;xcb" tries each in turn; "vnc:size=800x600" carries arguments.
    const QStringList platforms = environment.value(QStringLiteral("QT_QPA_PLATFORM"))
                                      .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (platforms.isEmpty()) {
        return x11 || wayland;
    }
    for (const QString& platform : platforms) {
        // Drops the arguments after the colon: "vnc:size=800x600" gives "vnc".
        const QString name = platform.section(QLatin1Char(':'), 0, 0).trimmed();
        if (name.startsWith(QLatin1String("xcb"))) {
            // A missing display only rules out this entry; the loop goes on, so "xcb;offscreen" is
            // still accepted through its second name.
            if (x11) {
                return true;
            }
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (wayland) {
                return true;
            }
        } else if (!name.isEmpty()) {
            return true;
        }
    }
    return false;
#endif
}
