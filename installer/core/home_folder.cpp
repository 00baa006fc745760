// The home folder from HOME or the password database, and the Trash below it.
#include "home_folder.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <pwd.h>
#include <unistd.h>
#include <vector>

QString homeFolder() {
    if (const char* home = getenv("HOME")) {
        return QFile::decodeName(home);
    }
    // As GLib does without HOME: the running user's entry, not the effective one's.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir) {
        return {};
    }
    return QFile::decodeName(found->pw_dir);
}

homeProblem homeFolderProblem(const QString& home) {
    if (home.isEmpty()) {
        return homeProblem::notSet;
    }
    if (!QDir::isAbsolutePath(home)) {
        return homeProblem::relative;
    }
    if (!QFileInfo(home).isDir()) {
        return homeProblem::notFolder;
    }
    return homeProblem::none;
}

QString userTrashFolder(const QString& home) {
    const QString dataHome = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    if (QDir::isAbsolutePath(dataHome)) {
        return dataHome + QLatin1String("/Trash");
    }
    return home + QLatin1String("/.local/share/Trash");
}
