// The installer's translations, one for every front end: the .ts files of
// installer/translations/, compiled into the core, and Qt's own beside them.
#include "installer_translation.h"
#include <QCoreApplication>
#include <QLibraryInfo>

bool loadInstallerTranslation(QTranslator& translator, const QLocale& locale) {
    // The build embeds VESKAInstaller_<language>.qm under :/i18n.
    return translator.load(locale, QStringLiteral("VESKAInstaller"), QStringLiteral("_"),
                           QStringLiteral(":/i18n"));
}

bool loadQtTranslation(QTranslator& translator, const QLocale& locale) {
    return translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

installedTranslations::installedTranslations(const QLocale& locale) {
    if (loadInstallerTranslation(installer, locale)) {
        QCoreApplication::installTranslator(&installer);
    }
    if (loadQtTranslation(qt, locale)) {
        QCoreApplication::installTranslator(&qt);
    }
}
