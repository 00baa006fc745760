// The display check made before the program chooses its front end.
#include "display_check.h"
#include "installer_translation.h"
#include "printable_line.h"
#include <QStringList>
#include <QTranslator>

// Judges from environment variables alone whether a window can open, and words the message for
// when it cannot. The first function weighs each platform named in QT_QPA_PLATFORM against the
// display variable it needs, and one usable entry is enough. The second loads its own translator,
// so it works before an application exists, and lists the variables that are set.
bool displayAvailable(const QProcessEnvironment& environment) {
#if defined(Q_OS_MACOS) || defined(Q_OS_WIN)
    Q_UNUSED(environment);
    return true;
#else
    // A variable that is set but empty counts as no display.
    const bool x11 = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    // "wayland;xcb" tries each in turn; "vnc:size=800x600" carries arguments.
    const QStringList platforms = environment.value(QStringLiteral("QT_QPA_PLATFORM"))
                                      .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Empty parts are skipped, so a value of ";" also lands here and the display variables alone
    // decide.
    if (platforms.isEmpty()) {
        return x11 || wayland;
    }
    for (const QString& platform : platforms) {
        // Cuts the arguments off: "vnc:size=800x600" gives "vnc".
        const QString name = platform.section(QLatin1Char(':'), 0, 0).trimmed();
        // Matched by prefix, so that a variant such as "wayland-egl" is held to the same display
        // as its family.
        if (name.startsWith(QLatin1String("xcb"))) {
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
    // Reached, for example, by "xcb" when only WAYLAND_DISPLAY is set.
    return false;
#endif
}

QString displayProblem(const QProcessEnvironment& environment) {
    // No application may exist yet, and so no installed translator: the
    // translation is asked directly.
    QTranslator translator;
    loadInstallerTranslation(translator, QLocale());
    const auto translated = [&translator](const char* source) {
        const QString text = translator.translate("displayCheck", source);
        // An empty result means no translation was found; the English source then stands in.
        return text.isEmpty() ? QString::fromUtf8(source) : text;
    };
    QStringList named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const QString value = environment.value(QString::fromLatin1(name));
        if (!value.isEmpty()) {
            named << QString::fromLatin1(name) + QLatin1Char('=') + value;
        }
    }
    if (named.isEmpty()) {
        return translated(QT_TRANSLATE_NOOP(
            "displayCheck", "VESKAInstaller cannot open its window: neither DISPLAY nor "
                            "WAYLAND_DISPLAY names a display. Its command line needs none: try "
                            "\"VESKAInstaller --help\"."));
    }
    // Escaped after the values are filled in, so that a line break inside DISPLAY cannot split the
    // message.
    return printableLine(
        translated(QT_TRANSLATE_NOOP("displayCheck",
                                     "VESKAInstaller cannot open its window: no display can be "
                                     "reached at %1. Its command line needs none: try "
                                     "\"VESKAInstaller --help\"."))
            .arg(named.join(QLatin1String(", "))));
}
