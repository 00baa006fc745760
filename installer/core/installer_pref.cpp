// Reading the settings file's two length-prefixed strings.
#include "installer_pref.h"
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>

namespace {

// The byte at offset as an unsigned length, or -1 past the end of data.
int lengthAt(const QByteArray& data, qsizetype offset) {
    if (offset >= data.size()) {
        return -1;
    }
    return static_cast<unsigned char>(data[offset]);
}

// The components of the subfolder, with ":" and "/" both as separators.
QStringList components(const QString& subfolder) {
    QString path = subfolder;
    path.replace(QLatin1Char(':'), QLatin1Char('/'));
    return path.split(QLatin1Char('/'));
}

// Whether the subfolder has a ".." component ("Host:..:..", "../x", "a/..").
bool hasParentComponent(const QString& subfolder) {
    return components(subfolder).contains(QLatin1String(".."));
}

// Whether the subfolder names a folder below "Application Support": some
// component is neither empty nor "." ("", ":", "/", ".:." name none).
bool namesSubfolder(const QString& subfolder) {
    const QStringList parts = components(subfolder);
    return std::any_of(parts.begin(), parts.end(), [](const QString& part) {
        return !part.isEmpty() && part != QLatin1String(".");
    });
}

} // namespace

std::variant<QString, prefProblem> parseInstallerPref(const QByteArray& data) {
    const int firstLength = lengthAt(data, 0);
    if (firstLength < 0) {
        return prefProblem::tooShort;
    }
    const qsizetype secondOffset = 1 + firstLength;
    const int secondLength = lengthAt(data, secondOffset);
    if (secondLength < 0 || data.size() < secondOffset + 1 + secondLength) {
        return prefProblem::tooShort;
    }

    const QByteArray bytes = data.mid(secondOffset + 1, secondLength);
    // A leading byte order mark is part of the name, as every other byte.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                     QStringDecoder::Flag::Stateless);
    const QString subfolder = decoder.decode(bytes);
    if (decoder.hasError()) {
        return prefProblem::notUtf8;
    }
    if (subfolder.contains(QChar(0))) {
        return prefProblem::nulCharacter;
    }
    if (hasParentComponent(subfolder)) {
        return prefProblem::parentComponent;
    }
    // Every application's files are below "Application Support" itself; an
    // uninstall list of them all would be one click from the Trash.
    if (!namesSubfolder(subfolder)) {
        return prefProblem::noSubfolder;
    }
    return subfolder;
}

QString destinationFolderPath(const QString& homePath, const QString& destPath) {
    QString subfolder = destPath;
    subfolder.replace(QLatin1Char(':'), QLatin1Char('/'));
    return homePath + QLatin1String("/Library/Application Support") + QLatin1Char('/') + subfolder +
           QLatin1Char('/');
}
