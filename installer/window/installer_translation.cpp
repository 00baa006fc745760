// The installer's translations, compiled into the program from the .ts files
// in translations/.
#include "installer_translation.h"

bool loadInstallerTranslation(QTranslator& translator, const QLocale& locale) {
    // The build embeds VESKAInstaller_<language>.qm under :/i18n.
    return translator.load(locale, QStringLiteral("VESKAInstaller"), QStringLiteral("_"),
                           QStringLiteral(":/i18n"));
}
