// The installer's translations, one for every front end: the .ts files of
// window/translations/, compiled into the core.
#pragma once
#include <QLocale>
#include <QTranslator>

// Loads into translator the installer's translation for locale's languages
// (a Japanese locale gets the Japanese one). False when there is none, as
// for English: the texts are then shown as their English keys.
bool loadInstallerTranslation(QTranslator& translator, const QLocale& locale);
