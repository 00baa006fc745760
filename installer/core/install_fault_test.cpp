// Fault tests of the install pass on real files: a pass in a process of its
// own killed at random moments, the same stopped by a file-size limit, a full
// file system, and the order of its flushes as strace sees it. After each,
// every add-on's place holds the item that was installed there (or nothing,
// when there was none) or the whole new add-on, never neither and never a
// part; the next pass removes what was left, and no list shows it.
#include "addon_scan.h"
#include "install_leftovers.h"
#include "installer_session.h"
#include "staged_copy.h"
#include "test_support.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// What is installed at an add-on's place before the pass.
enum class before { nothing, file, folder };

struct addonCase {
    QString name;
    QByteArray fresh; // the add-on offered
    before installed;
};

// The bytes of the installed file, and of the two files of the folder in the way.
QByteArray oldBytes(const QString& name) {
    return "installed " + name.toUtf8();
}

// An installer item folder beside a bundle, a HOME of its own and the
// destination folder in it, all below the test's temporary home.
class world {
public:
    world() { EXPECT_TRUE(root.isValid()); }

    const QString home() const { return root.path() + "/home"; }
    const QString items() const { return root.path() + "/Installer Item/"; }
    const QString bundle() const { return root.path() + "/VESKAInstaller"; }
    const QString dest() const { return home() + "/Library/Application Support/Host/Add-ons/"; }
    QString path(const QString& name) const { return root.path() + "/" + name; }

    // Offers the add-ons and puts what was installed before in place.
    void populate(const std::vector<addonCase>& addons) const {
        writeFile(items() + "_pref", prefBytes("Host", "Host:Add-ons"));
        ASSERT_TRUE(QDir().mkpath(dest()));
        for (const addonCase& addon : addons) {
            writeFile(items() + addon.name, addon.fresh);
            if (addon.installed == before::file) {
                writeFile(dest() + addon.name, oldBytes(addon.name));
            }
            if (addon.installed == before::folder) {
                writeFile(dest() + addon.name + "/a", oldBytes(addon.name));
                writeFile(dest() + addon.name + "/b", oldBytes(addon.name));
            }
        }
    }

private:
    QTemporaryDir root{testHome() + "/world-XXXXXX"};
};

// Some add-ons of random bytes, the same for the same seed: new ones, ones
// that replace a file, ones that replace a folder, some in a subfolder.
std::vector<addonCase> manyAddons(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> size(64 * 1024, 384 * 1024);
    std::vector<addonCase> addons;
    auto add = [&](const QString& name, before installed) {
        QByteArray bytes(size(random), Qt::Uninitialized);
        for (char& byte : bytes) {
            byte = static_cast<char>(random());
        }
        addons.push_back({name, bytes, installed});
    };
    for (int i = 0; i < 16; ++i) {
        add(QString::asprintf("Tool%02d", i), i % 2 ? before::file : before::nothing);
    }
    for (int i = 0; i < 5; ++i) {
        add(QString::asprintf("Sub/Inner%02d", i), i % 2 ? before::nothing : before::file);
    }
    for (int i = 0; i < 3; ++i) {
        add(QString::asprintf("Folder%d", i), before::folder);
    }
    return addons;
}

// Every item with an auxiliary name below folder.
QStringList leftovers(const QString& folder) {
    QStringList found;
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        if (isAuxiliaryName(walk.fileName().toStdString())) {
            found << walk.filePath();
        }
    }
    return found;
}

// Checks the one promise at every add-on's place: what was installed there,
// or the whole new add-on. True when it is the new add-on.
bool checkPlace(const QString& dest, const addonCase& addon) {
    const QString path = dest + addon.name;
    const QFileInfo info(path);
    if (info.isFile() && !info.isSymLink()) {
        const QByteArray now = readFile(path);
        if (now == addon.fresh) {
            return true;
        }
        EXPECT_TRUE(addon.installed == before::file && now == oldBytes(addon.name))
            << addon.name.toStdString() << " holds " << now.size() << " other bytes";
        return false;
    }
    if (info.isDir()) {
        EXPECT_EQ(addon.installed, before::folder) << addon.name.toStdString();
        EXPECT_EQ(folderEntries(path), QStringList({"a", "b"})) << addon.name.toStdString();
        EXPECT_EQ(readFile(path + "/a"), oldBytes(addon.name)) << addon.name.toStdString();
        EXPECT_EQ(readFile(path + "/b"), oldBytes(addon.name)) << addon.name.toStdString();
        return false;
    }
    EXPECT_EQ(addon.installed, before::nothing) << addon.name.toStdString() << " holds nothing";
    return false;
}

// The list of installed add-ons shows nothing of a pass's auxiliary items.
void checkListShowsNoLeftover(const QString& dest) {
    for (const QString& name : scanAddonFolder(dest)) {
        EXPECT_FALSE(name.contains(".installing-")) << name.toStdString();
    }
}

// A started pass: its process and the reading end of its output.
struct child {
    pid_t pid = -1;
    int out = -1;
};

struct childLaunch {
    explicit childLaunch(const world& place) : place(&place) {}
    const world* place;
    const char* pass = "install";
    int waitMs = 20;
    std::optional<rlim_t> fileSizeLimit;
    bool ignoreFileSizeSignal = false;
    // Copies named from the start, as where there are no unnamed files.
    bool namedCopies = false;
    // Runs the pass under strace, its trace written to this file.
    QString traceFile;
};

// Starts installer_pass_child as described; pid -1 when it could not start.
child start(const childLaunch& how) {
    std::vector<std::string> args;
    if (!how.traceFile.isEmpty()) {
        args = {QStandardPaths::findExecutable("strace").toStdString(),
                "-f",
                "-qq",
                "-y",
                "-e",
                "trace=fsync,rename,renameat,renameat2",
                "-o",
                QFile::encodeName(how.traceFile).toStdString()};
    }
    args.insert(args.end(),
                {INSTALLER_PASS_CHILD, QFile::encodeName(how.place->bundle()).toStdString(),
                 how.pass, std::to_string(how.waitMs)});
    if (how.namedCopies) {
        args.push_back("named");
    }
    std::vector<std::string> env = {"HOME=" + QFile::encodeName(how.place->home()).toStdString()};
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "HOME=", 5) != 0) {
            env.push_back(*entry);
        }
    }
    std::vector<char*> argv;
    std::vector<char*> envp;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        return {};
    }
    const pid_t pid = fork();
    if (pid != 0) {
        close(out[1]);
        return {pid, out[0]};
    }
    // The child: only async-signal-safe calls until exec.
    if (dup2(out[1], 1) < 0 || dup2(out[1], 2) < 0) {
        _exit(126);
    }
    // exec keeps an ignored signal ignored and makes a handled one default.
    struct sigaction action {};
    action.sa_handler = how.ignoreFileSizeSignal ? SIG_IGN : SIG_DFL;
    sigaction(SIGXFSZ, &action, nullptr);
    if (how.fileSizeLimit) {
        const rlimit limit{*how.fileSizeLimit, *how.fileSizeLimit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(126);
        }
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
}

// Reads the pass's output up to its "begin" line, so that what follows is
// the pass; false when it ends first.
bool waitForBegin(const child& run) {
    const QByteArray line = "begin\n";
    QByteArray seen;
    for (char byte = 0; seen.size() < line.size();) {
        const ssize_t got = read(run.out, &byte, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        seen += byte;
    }
    return seen == line;
}

// How a pass ended: its exit status, or minus the signal that ended it, and
// what it printed after its "begin" line.
struct ending {
    int status = -1000;
    QString output;
};

ending finish(const child& run) {
    ending end;
    QByteArray output;
    char block[4096];
    for (ssize_t got; (got = read(run.out, block, sizeof block)) != 0;) {
        if (got < 0 && errno != EINTR) {
            break;
        }
        if (got > 0) {
            output.append(block, got);
        }
    }
    close(run.out);
    end.output = QString::fromLocal8Bit(output);
    int status = 0;
    while (waitpid(run.pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return end;
        }
    }
    end.status = WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
    return end;
}

ending runPass(const childLaunch& how) {
    const child run = start(how);
    EXPECT_GT(run.pid, 0);
    if (run.pid <= 0) {
        return {};
    }
    const bool begun = waitForBegin(run);
    ending end = finish(run);
    if (!begun) {
        end.output.prepend("(no begin) ");
    }
    return end;
}

// After an undisturbed pass: every add-on new, nothing left, the list exact.
void checkCompleted(const world& place, const std::vector<addonCase>& addons) {
    QStringList names;
    for (const addonCase& addon : addons) {
        EXPECT_TRUE(checkPlace(place.dest(), addon)) << addon.name.toStdString() << " is not new";
        names << addon.name;
    }
    EXPECT_EQ(leftovers(place.dest()), QStringList());
    names.sort();
    EXPECT_EQ(scanAddonFolder(place.dest()), names);
}

// Shows that a pass killed with SIGKILL at any moment, during a copy, a
// folder's exchange, its removal or the wait after it, leaves at every
// add-on's place the installed item or the whole new add-on; that the list
// shows none of what it left; and that the next pass removes all of that
// and installs everything. Every other round makes its copies named from
// the start, as where the system has no unnamed files, so that a kill
// during a copy leaves one. The moments are random but seeded, spread over
// the time an undisturbed pass takes.
TEST(InstallFault, KilledAtRandomMomentsOfAPass) {
    const std::vector<addonCase> addons = manyAddons(20261218);
    const world reference;
    reference.populate(addons);
    const child timed = start(childLaunch(reference));
    ASSERT_TRUE(timed.pid > 0 && waitForBegin(timed));
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_EQ(finish(timed).status, 0);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
        (std::chrono::steady_clock::now() - begin) * 6 / 5);
    checkCompleted(reference, addons);

    std::mt19937 random(20261219);
    std::uniform_int_distribution<long long> moment(0, span.count());
    int finished = 0;
    int leftBehind = 0;
    constexpr int rounds = 12;
    for (int round = 0; round < rounds; ++round) {
        const auto delay = std::chrono::microseconds(moment(random));
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " +
                     std::to_string(delay.count()) + " us");
        const world place;
        place.populate(addons);
        childLaunch how(place);
        how.namedCopies = round % 2 == 1;
        const child run = start(how);
        ASSERT_TRUE(run.pid > 0 && waitForBegin(run));
        std::this_thread::sleep_for(delay);
        kill(run.pid, SIGKILL);
        const int status = finish(run).status;
        EXPECT_TRUE(status == 0 || status == -SIGKILL) << "status " << status;
        finished += status == 0 ? 1 : 0;
        for (const addonCase& addon : addons) {
            checkPlace(place.dest(), addon);
        }
        checkListShowsNoLeftover(place.dest());
        leftBehind += leftovers(place.dest()).isEmpty() ? 0 : 1;

        const ending next = runPass(childLaunch(place));
        EXPECT_EQ(next.status, 0) << next.output.toStdString();
        EXPECT_EQ(next.output, QString());
        checkCompleted(place, addons);
    }
    std::printf("killed passes: %d of %d had ended, %d left auxiliary items for the next pass "
                "(an undisturbed pass takes %lld us)\n",
                finished, rounds, leftBehind, static_cast<long long>(span.count() * 5 / 6));
}

// Shows that a file-size limit below an add-on's size reports "File too
// large" for it when SIGXFSZ is ignored, and, at its default, ends the pass
// with nothing left behind; either way the installed items stay whole.
TEST(InstallFault, FileSizeLimit) {
    const std::vector<addonCase> addons = {
        {"Big", QByteArray(256 * 1024, 'B'), before::file},
        {"BigFolder", QByteArray(256 * 1024, 'F'), before::folder},
        {"Small", QByteArray(1024, 's'), before::nothing},
    };
    for (const bool ignored : {true, false}) {
        SCOPED_TRACE(ignored ? "SIGXFSZ ignored" : "SIGXFSZ at its default");
        const world place;
        place.populate(addons);
        childLaunch how(place);
        how.fileSizeLimit = 64 * 1024;
        how.ignoreFileSizeSignal = ignored;
        const ending end = runPass(how);
        EXPECT_FALSE(checkPlace(place.dest(), addons[0]));
        EXPECT_FALSE(checkPlace(place.dest(), addons[1]));
        EXPECT_EQ(leftovers(place.dest()), QStringList());
        if (ignored) {
            EXPECT_EQ(end.status, 0);
            EXPECT_EQ(end.output,
                      "Could not install \"Big\": the copy failed (File too large).\n"
                      "Could not install \"BigFolder\": the copy failed (File too large).\n");
            EXPECT_TRUE(checkPlace(place.dest(), addons[2]));
        } else {
            EXPECT_EQ(end.status, -SIGXFSZ);
        }
        EXPECT_EQ(runPass(childLaunch(place)).status, 0);
        checkCompleted(place, addons);
    }
}

// A small tmpfs mounted over a folder in a mount namespace of this process's
// own, so that nothing stays mounted whatever happens to the test.
class smallFileSystem {
public:
    smallFileSystem(const QString& where, std::size_t bytes) : where(QFile::encodeName(where)) {
        if (unshare(CLONE_NEWNS) != 0) {
            why = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
            return;
        }
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            why = std::string("making / private: ") + std::strerror(errno);
            return;
        }
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (mount("tmpfs", this->where.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                  options.c_str()) != 0) {
            why = std::string("mounting a tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted = true;
    }
    ~smallFileSystem() {
        if (mounted) {
            umount2(where.constData(), MNT_DETACH); // else it goes with the process
        }
    }
    smallFileSystem(const smallFileSystem&) = delete;
    smallFileSystem& operator=(const smallFileSystem&) = delete;

    // Empty when mounted; otherwise why not.
    const std::string& failure() const { return why; }

private:
    QByteArray where;
    std::string why;
    bool mounted = false;
};

// Shows that a destination folder too full for an add-on reports "No space
// left on device" for it, keeps the file or the folder that was there and
// leaves no auxiliary file, the named fallback's included, while an add-on
// that fits is installed.
TEST(InstallFault, FullFileSystem) {
    const world place;
    ASSERT_TRUE(QDir().mkpath(place.dest()));
    const smallFileSystem small(place.dest(), 256 * 1024);
    if (!small.failure().empty()) {
        GTEST_SKIP() << "no small file system can be mounted here (" << small.failure() << ")";
    }
    const std::vector<addonCase> addons = {
        {"Big", QByteArray(1024 * 1024, 'B'), before::file},
        {"BigFolder", QByteArray(1024 * 1024, 'F'), before::folder},
        {"Small", QByteArray(4096, 's'), before::nothing},
    };
    place.populate(addons);

    desktopServices services;
    services.setBundlePath(place.bundle());
    listController list(services);
    installerSession session(services);
    session.listCntl = &list;
    session.instKind = replaceAll;
    const QByteArray testHomeBytes = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(place.home()));
    session.loadInstallerPref();
    qputenv("HOME", testHomeBytes);
    ASSERT_EQ(session.destFullPath, place.dest());
    list.getInstallerItem();
    session.itemInstall();

    EXPECT_EQ(session.installFailures,
              QStringList({"Could not install \"Big\": the copy failed (No space left on device).",
                           "Could not install \"BigFolder\": the copy failed (No space left on "
                           "device)."}));
    EXPECT_FALSE(checkPlace(place.dest(), addons[0]));
    EXPECT_FALSE(checkPlace(place.dest(), addons[1]));
    EXPECT_TRUE(checkPlace(place.dest(), addons[2]));
    EXPECT_EQ(leftovers(place.dest()), QStringList());

    stagedCopy named(place.dest() + "Big", auxiliaryKind::namedOnly);
    EXPECT_FALSE(named.copyFrom(place.items() + "Big"));
    EXPECT_EQ(named.errorText(), "No space left on device");
    EXPECT_EQ(folderEntries(place.dest()), QStringList({"Big", "BigFolder", "Small"}));
}

// One event of a traced pass: F a file flushed, D a folder flushed, R a rename.
QString traceEvents(const QString& trace) {
    static const QRegularExpression call(R"(^(?:\d+ +)?(fsync|rename\w*)\((.*)\) = 0$)");
    static const QRegularExpression fdPath(R"(^\d+<(.*?)(?: \(deleted\))?>$)");
    QString events;
    for (const QString& line : trace.split('\n')) {
        const QRegularExpressionMatch match = call.match(line);
        if (!match.hasMatch()) {
            continue;
        }
        if (match.captured(1) != "fsync") {
            events += 'R';
            continue;
        }
        const QString path = fdPath.match(match.captured(2)).captured(1);
        events += QFileInfo(path).isDir() ? 'D' : 'F';
    }
    return events;
}

// Shows, by tracing the pass's calls, that each add-on's copy is flushed to
// disk before it is renamed into place (or exchanged with a folder), and its
// folder right after, so that a power cut cannot leave a short add-on.
TEST(InstallFault, FlushesEachCopyBeforeItsRenameAndTheFolderAfter) {
    if (QStandardPaths::findExecutable("strace").isEmpty()) {
        GTEST_SKIP() << "strace is not installed";
    }
    const world place;
    const std::vector<addonCase> addons = {
        {"Fresh", "fresh", before::nothing},
        {"Replaced", "replaced", before::file},
        {"Sub/Folder", "folder", before::folder},
    };
    place.populate(addons);
    childLaunch how(place);
    how.waitMs = 0;
    how.traceFile = place.path("trace");
    const ending end = runPass(how);
    if (end.status != 0 && readFile(how.traceFile).isEmpty()) {
        GTEST_SKIP() << "strace cannot trace here: " << end.output.toStdString();
    }
    ASSERT_EQ(end.status, 0) << end.output.toStdString();
    checkCompleted(place, addons);
    EXPECT_EQ(traceEvents(QString::fromLocal8Bit(readFile(how.traceFile))), "FRDFRDFRD")
        << readFile(how.traceFile).toStdString();
}

} // namespace
