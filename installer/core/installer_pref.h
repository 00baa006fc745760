// The settings file "_pref": two length-prefixed strings, the second naming
// the destination subfolder below "~/Library/Application Support".
#pragma once
#include <QByteArray>
#include <QString>
#include <variant>

// Why a settings file cannot be used.
enum class prefProblem {
    unreadable,      // none of the three places holds a readable file
    notRegularFile,  // what is there is a named pipe, a device or the like
    tooLarge,        // more than installerPrefMaxSize bytes
    tooShort,        // the data ends before a length byte or its string
    notUtf8,         // the destination subfolder is not valid UTF-8
    nulCharacter,    // the subfolder holds a NUL, which would cut the path short
    parentComponent, // a ".." component would lead out of "Application Support"
    noSubfolder,     // empty, or only ":", "/" and "." ("Application Support" itself)
};

// The most bytes a settings file may hold; a usable one needs at most 512.
inline constexpr qsizetype installerPrefMaxSize = 64 * 1024;

// The destination subfolder as stored (":" separators kept), or why the data
// cannot be used; reads nothing past the end of data, ignores what follows
// the subfolder.
std::variant<QString, prefProblem> parseInstallerPref(const QByteArray& data);

// The destination folder for a stored subfolder: home, "/Library/Application
// Support/", the subfolder with every ":" made "/", and a final "/".
// Example: "/home/u" and "Host:Add-ons" give
// "/home/u/Library/Application Support/Host/Add-ons/". Never fails.
QString destinationFolderPath(const QString& homePath, const QString& destPath);
