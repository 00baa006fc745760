// Fault tests of the install pass on real files: a pass in a process of its
// own killed at random moments, the same stopped by a file-size limit, a full
// file system, a source changed under its copy, the order of its flushes as
// strace sees it, and passes side by side on one destination folder or on
// folders inside each other. After each, every add-on's place holds the file
// that was installed there (or nothing, when there was none) or the whole
// new add-on, never a part; a folder that stood in an add-on's place is
// whole at its place or in the Trash, from where its info file puts it back;
// the next pass removes what was left of its own copies and nothing of the
// user's, and no list shows a copy in flight.
#include "addon_scan.h"
#include "copy_batch.h"
#include "install_leftovers.h"
#include "installer_session.h"
#include "private_mount.h"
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
#include <map>
#include <optional>
#include <random>
#include <string>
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
    const QString trash() const { return home() + "/.local/share/Trash"; }
    QString path(const QString& name) const { return root.path() + "/" + name; }

    // Offers the add-ons and puts what was installed before in place, with
    // the user's own files of the older auxiliary shape beside them.
    void populate(const std::vector<addonCase>& addons) const {
        writeFile(items() + "_pref", prefBytes("Host", "Host:Add-ons"));
        ASSERT_TRUE(QDir().mkpath(dest()));
        for (const auto& [name, bytes] : userFiles) {
            writeFile(dest() + name, bytes);
        }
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

    // Files of the user's in the destination folder that no pass may touch.
    const std::vector<std::pair<QString, QByteArray>> userFiles = {
        {".installing-abcdef/thesis.txt", "precious"},
        {"Sub/.installing-ZZZZZZ", "mine"},
    };

    // Whether every file of the user's is still there as it was.
    void checkUserFiles() const {
        for (const auto& [name, bytes] : userFiles) {
            EXPECT_EQ(readFile(dest() + name), bytes) << name.toStdString();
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

// The items in the Trash, by the path that their info file puts them back
// at; an info file whose item never arrived (a pass killed in between) is
// left out.
std::multimap<QString, QString> trashedItems(const QString& trash) {
    std::multimap<QString, QString> items;
    for (const QString& info : folderEntries(trash + "/info")) {
        const QString item = trash + "/files/" + info.chopped(QStringLiteral(".trashinfo").size());
        if (QFileInfo::exists(item)) {
            items.emplace(trashInfoPath(trash + "/info/" + info), item);
        }
    }
    return items;
}

// Whether the folder that stood at the add-on's place is whole at path.
void checkOldFolder(const QString& path, const addonCase& addon) {
    EXPECT_EQ(folderEntries(path), QStringList({"a", "b"})) << addon.name.toStdString();
    EXPECT_EQ(readFile(path + "/a"), oldBytes(addon.name)) << addon.name.toStdString();
    EXPECT_EQ(readFile(path + "/b"), oldBytes(addon.name)) << addon.name.toStdString();
}

// Checks the promises at every add-on's place: what was installed there or
// the whole new add-on (or, where a folder went to the Trash, nothing); a
// folder that stood there whole at its place or, once only, in the Trash.
// True when it is the new add-on.
bool checkPlace(const world& place, const addonCase& addon) {
    const QString path = place.dest() + addon.name;
    const QFileInfo info(path);
    const std::multimap<QString, QString> inTrash = trashedItems(place.trash());
    const auto [first, last] = inTrash.equal_range(path);
    const auto trashed = std::distance(first, last);
    if (addon.installed == before::folder && !info.isDir()) {
        EXPECT_EQ(trashed, 1) << addon.name.toStdString() << " is not in the Trash once";
        if (trashed == 1) {
            checkOldFolder(first->second, addon);
        }
    } else {
        EXPECT_EQ(trashed, 0) << addon.name.toStdString() << " is in the Trash";
    }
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
        checkOldFolder(path, addon);
        return false;
    }
    EXPECT_NE(addon.installed, before::file) << addon.name.toStdString() << " holds nothing";
    return false;
}

// The list of installed add-ons shows nothing of a pass's copies in flight.
void checkListShowsNoLeftover(const QString& dest) {
    for (const QString& name : scanAddonFolder(dest)) {
        EXPECT_FALSE(name.contains(QString::fromLatin1(auxiliaryPrefix))) << name.toStdString();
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
    // The bundle whose installer item folder is installed; the world's when empty.
    QString bundle;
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
                "trace=fsync,syncfs,rename,renameat,renameat2",
                "-o",
                QFile::encodeName(how.traceFile).toStdString()};
    }
    const QString bundle = how.bundle.isEmpty() ? how.place->bundle() : how.bundle;
    args.insert(args.end(),
                {INSTALLER_PASS_CHILD, QFile::encodeName(bundle).toStdString(), how.pass});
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

// What the pass printed from here to its end; closes the pipe.
QString readToEnd(const child& run) {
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
    return QString::fromLocal8Bit(output);
}

// The exit status of a wait status, or minus the signal that ended it.
int statusOf(int status) {
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

ending finish(const child& run) {
    ending end;
    end.output = readToEnd(run);
    int status = 0;
    while (waitpid(run.pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return end;
        }
    }
    end.status = statusOf(status);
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

// After an undisturbed pass: every add-on new, every folder that stood in
// the way in the Trash, the user's files untouched, nothing left, the list
// exact.
void checkCompleted(const world& place, const std::vector<addonCase>& addons) {
    QStringList names;
    for (const addonCase& addon : addons) {
        EXPECT_TRUE(checkPlace(place, addon)) << addon.name.toStdString() << " is not new";
        names << addon.name;
    }
    place.checkUserFiles();
    EXPECT_EQ(leftovers(place.dest()), QStringList());
    names << "Sub/.installing-ZZZZZZ";
    names.sort();
    EXPECT_EQ(scanAddonFolder(place.dest()), names);
}

// Shows that a pass killed with SIGKILL at any moment, during a copy, a
// folder's move to the Trash or the rename after it, leaves at every add-on's
// place the installed file or the whole new add-on, and every folder that
// stood in the way whole at its place or in the Trash; that the list shows
// none of what it left; and that the next pass removes all of that, and
// nothing of the user's, and installs everything. Every other round makes its copies named from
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
            checkPlace(place, addon);
        }
        place.checkUserFiles();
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
        EXPECT_FALSE(checkPlace(place, addons[0]));
        EXPECT_FALSE(checkPlace(place, addons[1]));
        EXPECT_TRUE(QDir(place.dest() + "BigFolder").exists());
        EXPECT_EQ(leftovers(place.dest()), QStringList());
        if (ignored) {
            EXPECT_EQ(end.status, 0);
            EXPECT_EQ(end.output,
                      "Could not install \"Big\": the copy failed (File too large).\n"
                      "Could not install \"BigFolder\": the copy failed (File too large).\n");
            EXPECT_TRUE(checkPlace(place, addons[2]));
        } else {
            EXPECT_EQ(end.status, -SIGXFSZ);
        }
        EXPECT_EQ(runPass(childLaunch(place)).status, 0);
        checkCompleted(place, addons);
    }
}

// Shows that a destination folder too full for an add-on reports "No space
// left on device" for it, keeps the file or the folder that was there and
// leaves no auxiliary file, the named fallback's included, while an add-on
// that fits is installed.
TEST(InstallFault, FullFileSystem) {
    const world place;
    ASSERT_TRUE(QDir().mkpath(place.dest()));
    const privateMount small(place.dest(), privateMount::kind::tmpfs, 256 * 1024);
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
    EXPECT_FALSE(checkPlace(place, addons[0]));
    EXPECT_FALSE(checkPlace(place, addons[1]));
    EXPECT_TRUE(checkPlace(place, addons[2]));
    EXPECT_EQ(leftovers(place.dest()), QStringList());

    stagedCopy named(place.dest() + "Big", auxiliaryKind::namedOnly);
    EXPECT_FALSE(named.copyFrom(place.items() + "Big"));
    EXPECT_EQ(named.errorText(), "No space left on device");
    EXPECT_EQ(folderEntries(place.dest()),
              QStringList({".installing-abcdef", "Big", "BigFolder", "Small", "Sub"}));
}

// One event of a traced pass: F a file flushed, D a folder flushed, S a
// whole file system flushed, R a rename.
QString traceEvents(const QString& trace) {
    static const QRegularExpression call(R"(^(?:\d+ +)?(fsync|syncfs|rename\w*)\((.*)\) = 0$)");
    static const QRegularExpression fdPath(R"(^\d+<(.*?)(?: \(deleted\))?>$)");
    QString events;
    for (const QString& line : trace.split('\n')) {
        const QRegularExpressionMatch match = call.match(line);
        if (!match.hasMatch()) {
            continue;
        }
        if (match.captured(1) == "syncfs") {
            events += 'S';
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

// Shows, by tracing the pass's calls, that the add-ons' copies are flushed
// to disk together (their file system at once) before any is renamed into
// place or a folder in the way goes to the Trash, and each folder they went
// into once after the renames, so that a power cut cannot leave a short
// add-on.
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
    how.traceFile = place.path("trace");
    const ending end = runPass(how);
    if (end.status != 0 && readFile(how.traceFile).isEmpty()) {
        GTEST_SKIP() << "strace cannot trace here: " << end.output.toStdString();
    }
    ASSERT_EQ(end.status, 0) << end.output.toStdString();
    checkCompleted(place, addons);
    // For the folder in the way, the Trash's two renames (its info file into
    // place, the folder into the Trash) come between the flush and the
    // copy's rename; the destination folder and Sub are flushed last.
    const QString flush = systemBatchFlush() == batchFlush::fileSystems ? "S" : "FFF";
    EXPECT_EQ(traceEvents(QString::fromLocal8Bit(readFile(how.traceFile))), flush + "RRRRRDD")
        << readFile(how.traceFile).toStdString();
}

// Whether the pass has ended, without waiting for it; when it has, end holds
// how (its output read to the end).
bool hasEnded(const child& run, ending& end) {
    int status = 0;
    const pid_t done = waitpid(run.pid, &status, WNOHANG);
    if (done != run.pid) {
        return false;
    }
    end.output = readToEnd(run);
    end.status = statusOf(status);
    return true;
}

// A bundle of its own beside the world's, whose installer item folder offers
// names (each with bytes of its own) under a "_pref" naming subfolder.
struct otherBundle {
    otherBundle(const world& place, const QString& folder, const QByteArray& subfolder,
                const QStringList& names)
        : bundle(place.path(folder + "/VESKAInstaller")),
          items(place.path(folder + "/Installer Item/")), names(names) {
        writeFile(items + "_pref", prefBytes("Host", subfolder));
        for (const QString& name : names) {
            writeFile(items + name, bytesOf(name));
        }
    }
    static QByteArray bytesOf(const QString& name) {
        return name.toUtf8().repeated(1 + static_cast<int>(qHash(name) % 200));
    }
    const QString bundle;
    const QString items;
    const QStringList names;
};

// The lines a pass printed besides "begin" and "waiting"; how many waited.
QStringList otherLines(const QString& output, int& waited) {
    QStringList lines;
    for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
        if (line == "waiting") {
            ++waited;
        } else if (line != "begin") {
            lines << line;
        }
    }
    return lines;
}

// Shows that two installs of 1,000 add-ons each into one destination folder,
// begun together while a third process runs passes of its own there again
// and again, take turns on the folder's lock: every pass ends with nothing
// failed, every add-on of all three is installed whole, and no copy is
// left. Some copies are named from the start, so that a pass's leftovers
// have names another could see.
TEST(InstallFault, PassesSideBySideLoseNothing) {
    const world place;
    place.populate({});
    auto numbered = [](const char* prefix, int count) {
        QStringList names;
        for (int i = 0; i < count; ++i) {
            names << QString::asprintf(i % 2 ? "%s%04d" : "Shared/%s%04d", prefix, i);
        }
        return names;
    };
    const otherBundle first(place, "first", "Host:Add-ons", numbered("A", 1000));
    const otherBundle second(place, "second", "Host:Add-ons", numbered("B", 1000));
    const otherBundle third(place, "third", "Host:Add-ons", numbered("C", 10));
    childLaunch firstLaunch(place);
    firstLaunch.bundle = first.bundle;
    firstLaunch.namedCopies = true;
    childLaunch secondLaunch(place);
    secondLaunch.bundle = second.bundle;
    const child runs[2] = {start(firstLaunch), start(secondLaunch)};
    ASSERT_GT(runs[0].pid, 0);
    ASSERT_GT(runs[1].pid, 0);

    ending ends[2];
    bool ended[2] = {false, false};
    int loops = 0;
    int waited = 0;
    while (!ended[0] || !ended[1]) {
        childLaunch thirdLaunch(place);
        thirdLaunch.bundle = third.bundle;
        thirdLaunch.namedCopies = loops % 2 == 1;
        const ending loop = runPass(thirdLaunch);
        EXPECT_EQ(loop.status, 0) << loop.output.toStdString();
        EXPECT_EQ(otherLines(loop.output, waited), QStringList()) << "loop " << loops;
        ++loops;
        for (int k = 0; k < 2; ++k) {
            ended[k] = ended[k] || hasEnded(runs[k], ends[k]);
        }
    }
    for (const ending& end : ends) {
        EXPECT_EQ(end.status, 0);
        EXPECT_EQ(otherLines(end.output, waited), QStringList());
    }
    for (const otherBundle* bundle : {&first, &second, &third}) {
        for (const QString& name : bundle->names) {
            ASSERT_EQ(readFile(place.dest() + name), otherBundle::bytesOf(name))
                << name.toStdString();
        }
    }
    EXPECT_EQ(leftovers(place.dest()), QStringList());
    EXPECT_EQ(scanAddonFolder(place.dest()).size(), 2010 + 1);
    place.checkUserFiles();
    std::printf("two passes of 1000 add-ons and %d passes of 10 beside them; %d waited for "
                "another\n",
                loops, waited);
}

// Shows that a pass whose destination folder lies inside another pass's
// (both write into "Host/Add-ons", the one as its destination, the other
// through add-ons named "Add-ons/..." below "Host"), and so holds another
// lock, never loses a copy in flight to the other's sweep of leftovers:
// each copy is locked and open from the moment it exists until it takes
// its place. The long pass's copies are named from the start; the short
// passes beside it sweep that folder each time.
TEST(InstallFault, NestedDestinationsLeaveEachOthersCopies) {
    const world place;
    place.populate({});
    QStringList innerNames;
    for (int i = 0; i < 2000; ++i) {
        innerNames << QString::asprintf("I%04d", i);
    }
    QStringList outerNames;
    for (int i = 0; i < 5; ++i) {
        outerNames << QString::asprintf("Add-ons/O%d", i);
    }
    const otherBundle inner(place, "inner", "Host:Add-ons", innerNames);
    const otherBundle outer(place, "outer", "Host", outerNames);
    childLaunch innerLaunch(place);
    innerLaunch.bundle = inner.bundle;
    innerLaunch.namedCopies = true;
    const child innerRun = start(innerLaunch);
    ASSERT_GT(innerRun.pid, 0);
    ending innerEnd;
    int sweeps = 0;
    int waited = 0;
    while (!hasEnded(innerRun, innerEnd)) {
        childLaunch outerLaunch(place);
        outerLaunch.bundle = outer.bundle;
        const ending loop = runPass(outerLaunch);
        EXPECT_EQ(loop.status, 0) << loop.output.toStdString();
        EXPECT_EQ(otherLines(loop.output, waited), QStringList());
        ++sweeps;
    }
    EXPECT_EQ(innerEnd.status, 0);
    EXPECT_EQ(otherLines(innerEnd.output, waited), QStringList());
    EXPECT_EQ(waited, 0);
    for (const QString& name : innerNames) {
        ASSERT_EQ(readFile(place.dest() + name), otherBundle::bytesOf(name)) << name.toStdString();
    }
    EXPECT_EQ(leftovers(place.dest()), QStringList());
    std::printf("%d passes swept the folder while the other installed 2000 add-ons\n", sweeps);
}

// The offset of the open file of pid that is path, read from /proc; -1 when
// it has no such file open.
long long openFileOffset(pid_t pid, const QString& path) {
    const QString fds = QString("/proc/%1/fd").arg(pid);
    for (const QString& fd : folderEntries(fds)) {
        if (QFile::symLinkTarget(fds + '/' + fd) != path) {
            continue;
        }
        for (const QByteArray& line :
             readFile(QString("/proc/%1/fdinfo/%2").arg(pid).arg(fd)).split('\n')) {
            if (line.startsWith("pos:")) {
                return line.mid(4).trimmed().toLongLong();
            }
        }
    }
    return -1;
}

enum class sourceChange { cutShort, grown, rewritten };

class SourceChangeTest : public testing::TestWithParam<sourceChange> {};

// Shows that an add-on whose source changes during its copy (cut short,
// grown, or rewritten in place at the same size) is not installed: the pass
// stops at a moment in the middle of the copy (SIGSTOP once the source's
// offset has moved), the source is changed, the pass goes on and reports
// "it changed while it was copied"; the installed copy stays as it was and
// nothing is left beside it.
TEST_P(SourceChangeTest, IsNotInstalled) {
    const world place;
    place.populate({{"Small", "small", before::nothing}});
    constexpr qint64 size = 256LL << 20;
    const QString source = place.items() + "Big";
    {
        QFile big(source);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(size));
    }
    writeFile(place.dest() + "Big", "installed Big");
    const child run = start(childLaunch(place));
    ASSERT_TRUE(run.pid > 0 && waitForBegin(run));
    long long offset = -1;
    while (offset <= 0) {
        offset = openFileOffset(run.pid, source);
        int status = 0;
        ASSERT_EQ(waitpid(run.pid, &status, WNOHANG), 0)
            << "the pass ended before its copy was seen";
    }
    ASSERT_EQ(kill(run.pid, SIGSTOP), 0);
    offset = openFileOffset(run.pid, source);
    ASSERT_GT(offset, 0);
    ASSERT_LT(offset, size) << "the copy was over before it could be stopped";
    QFile big(source);
    ASSERT_TRUE(big.open(QIODevice::ReadWrite));
    switch (GetParam()) {
    case sourceChange::cutShort:
        ASSERT_TRUE(big.resize(10 << 20));
        break;
    case sourceChange::grown:
        ASSERT_TRUE(big.seek(size));
        ASSERT_EQ(big.write("more"), 4);
        break;
    case sourceChange::rewritten:
        ASSERT_EQ(big.write("rewritten"), 9);
        break;
    }
    big.close();
    ASSERT_EQ(kill(run.pid, SIGCONT), 0);
    const ending end = finish(run);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.output, "Could not install \"Big\": it changed while it was copied.\n");
    EXPECT_EQ(readFile(place.dest() + "Big"), "installed Big");
    EXPECT_EQ(readFile(place.dest() + "Small"), "small");
    EXPECT_EQ(leftovers(place.dest()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, SourceChangeTest,
                         testing::Values(sourceChange::cutShort, sourceChange::grown,
                                         sourceChange::rewritten));

} // namespace
