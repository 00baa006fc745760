// The installer's translations, one for every front end: the .ts files of
// installer/translations/, compiled into the core, and Qt's own beside them.
#pragma once
#include <QLocale>
#include <QTranslator>

// Loads into translator the installer's translation for locale's languages
// (a Japanese locale gets the Japanese one). False when there is none, as
// for English: the texts are then shown as their English keys.
bool loadInstallerTranslation(QTranslator& translator, const QLocale& locale);

// Loads into translator Qt's own translation for locale's languages (qtbase,
// from Qt's translations folder), for the texts that Qt itself shows: the
// standard buttons, the context menus, the command line's usage lines.
// False when Qt has none for them, or none is installed.
bool loadQtTranslation(QTranslator& translator, const QLocale& locale);

// Both translations for the locale, installed into the running application
// for as long as the object lives; one that is missing leaves the English
// texts in its place.
class installedTranslations {
public:
    explicit installedTranslations(const QLocale& locale = QLocale());
    installedTranslations(const installedTranslations&) = delete;
    installedTranslations& operator=(const installedTranslations&) = delete;

private:
    // A translator takes itself out of the application when it goes.
    QTranslator installer;
    QTranslator qt;
};
