// Where the installer item folder and its settings file "_pref" are looked for.
#pragma once
#include "desktop_services.h"
#include "installer_pref.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <variant>

// The last place searched on macOS when neither the bundle's resources nor
// the bundle's own folder holds an "Installer Item".
inline constexpr char builtInInstallerItemPath[] = "/Users/tovi/Desktop/Installer Item";

// The name of the settings file inside an installer item folder.
inline constexpr char installerPrefName[] = "_pref";

// The last place searched, untested: on macOS builtInInstallerItemPath;
// elsewhere "share/VESKAInstaller/Installer Item" below the prefix that the
// executable (the bundle there) is installed in, as `cmake --install` lays
// it out. Never fails.
QString fallbackInstallerItemPath(const desktopServices& services);

// From now on takes the installer item folder, and its "_pref", from folder
// alone, in place of the searches below (the command line's --item-folder);
// an empty folder brings the searches back. For the whole process.
void setInstallerItemFolder(const QString& folder);

// The installer item folder: "Contents/Resources/Installer Item" inside the
// bundle, else "../Installer Item" beside it, whichever exists first, else
// fallbackInstallerItemPath untested; searched afresh at every call, never fails.
QString locateInstallerItem(const desktopServices& services);

// The places where the installer item folder is looked for, in search order:
// the folder of setInstallerItemFolder alone, else the three of
// locateInstallerItem.
QStringList installerItemCandidates(const desktopServices& services);

// The three places where the settings file is looked for, in search order;
// the one in the folder of setInstallerItemFolder alone when it is set.
QStringList installerPrefCandidates(const desktopServices& services);

// The bytes of the first of the three settings files that can be opened (a
// folder, or a file that cannot be opened or read, does not count), found
// apart from locateInstallerItem. prefProblem::unreadable when none can be
// read; notRegularFile when the first that opens is a named pipe, a device
// or the like, which is never read from; tooLarge when it holds more than
// installerPrefMaxSize bytes. Never blocks and never reads more than that.
std::variant<QByteArray, prefProblem> readInstallerPrefData(const desktopServices& services);
