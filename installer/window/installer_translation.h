// The installer's translations, compiled into the program from the .ts files
// in translations/.
#pragma once
#include <QLocale>
#include <QTranslator>

// Loads into translator the installer's translation for locale's languages
// (a Japanese locale gets the Japanese one). False when there is none, as
// for English: the texts are then shown as their English keys.
bool loadInstallerTranslation(QTranslator& translator, const QLocale& locale);
