// Mounts in a private mount namespace, with the system's own tools for the
// image (mkfs.ext4, mount -o loop), which the test process's namespace runs in.
#include "private_mount.h"
#include <QFile>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

namespace {

// Runs program with arguments to its end; empty when it succeeded, else what
// it said.
std::string runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        return (program + ": " + QString::fromLocal8Bit(tool.readAll()).trimmed() + " " +
                tool.errorString())
            .toStdString();
    }
    return {};
}

} // namespace

privateMount::privateMount(const QString& folder, kind type, std::size_t bytes)
    : where(QFile::encodeName(folder).toStdString()) {
    if (unshare(CLONE_NEWNS) != 0) {
        why = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
        return;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = std::string("making / private: ") + std::strerror(errno);
        return;
    }
    if (type == kind::tmpfs) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (mount("tmpfs", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            why = std::string("mounting a tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted = true;
        return;
    }
    const QString image = folder + ".img";
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(static_cast<qint64>(bytes))) {
        why = "cannot make the image " + image.toStdString();
        return;
    }
    file.close();
    why = runTool("mkfs.ext4", {"-q", "-F", image});
    if (why.empty()) {
        why = runTool("mount", {"-o", "loop", image, folder});
    }
    mounted = why.empty();
}

privateMount::~privateMount() {
    if (mounted) {
        umount2(where.c_str(), MNT_DETACH); // else it goes with the process
    }
}
