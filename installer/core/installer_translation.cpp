// The installer's translations, one for every front end: the .ts files of
// window/translations/, compiled into the core.
#include "installer_translation.h"

bool loadInstallerTranslation(QTranslator& translator, const QLocale& locale) {
    // The build embeds VESKAInstaller_<language>.qm under :/i18n.
    return translator.load(locale, QStringLiteral("VESKAInstaller"), QStringLiteral("_"),
                           QStringLiteral(":/i18n"));
}
