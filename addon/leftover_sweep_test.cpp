// Shows that the auxiliary files' names have a shape no one writes by chance,
// and that the sweep of a run of the built plindar removes a leftover of a run
// that is gone and nothing else: not the old short shape nor a near miss, not a
// pipe, a device, a link or a folder of the shape (none of them even opened),
// not another user's file (in a sticky folder too), a file with a second name, a
// file someone holds locked or open, nor the run's own output of that shape.
#include "leftover_sweep.h"

#include "file_descriptor.h"
#include "plindar_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using plindar_core::auxiliaryName;
using plindar_core::auxiliaryPrefix;
using plindar_core::fileDescriptor;
using plindar_core::isAuxiliaryName;
using plindar_test::readFile;
using plindar_test::runPlindar;
using plindar_test::tempFolder;
using plindar_test::writeFile;

namespace {

constexpr uid_t otherUser = 4321;
constexpr gid_t otherGroup = 4322;

// A name of the auxiliary shape, always the same for the same letter.
std::string shaped(char letter) {
    return std::string(auxiliaryPrefix) + std::string(24, letter);
}

TEST(AuxiliaryName, IsLongHiddenRandomAndOfItsOwnShape) {
    std::set<std::string> names;
    for (int k = 0; k < 1000; ++k) {
        const std::string name = auxiliaryName();
        EXPECT_EQ(41u, name.size());
        EXPECT_TRUE(name.starts_with(".plindar-partial-")) << name;
        EXPECT_TRUE(isAuxiliaryName(name)) << name;
        names.insert(name);
    }
    EXPECT_EQ(1000u, names.size());
}

TEST(AuxiliaryName, NearMissesAreNotOfTheShape) {
    const std::string random(24, 'x');
    const std::string prefix(auxiliaryPrefix);
    for (const std::string& name :
         {std::string(".plndAb12Cd"), std::string(".plndrawing"), prefix + random.substr(1),
          prefix + random + "x", prefix + random.substr(1) + "-", prefix + random.substr(1) + ".",
          ".PLINDAR-partial-" + random, "plindar-partial-" + random + "x", prefix, std::string()}) {
        EXPECT_FALSE(isAuxiliaryName(name)) << name;
    }
}

// Reads the names that inotify saw opened in the watched folders.
class openWatch {
public:
    explicit openWatch(const std::vector<std::string>& folders)
        : watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        for (const std::string& folder : folders) {
            EXPECT_GE(inotify_add_watch(watch.get(), folder.c_str(), IN_OPEN), 0) << folder;
        }
    }
    std::set<std::string> opened() const {
        std::set<std::string> names;
        alignas(inotify_event) char events[1 << 16];
        for (ssize_t got; (got = read(watch.get(), events, sizeof events)) > 0;) {
            for (char* at = events; at < events + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0) {
                    names.insert(event->name);
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

private:
    fileDescriptor watch;
};

// A process that waits in open() to write into the pipe, as a writer does
// before a reader comes; it ends with 0 once a reader took its byte.
class blockedWriter {
public:
    explicit blockedWriter(const std::string& fifo) : fifo(fifo), pid(fork()) {
        if (pid == 0) {
            const int out = open(fifo.c_str(), O_WRONLY);
            _exit(out >= 0 && write(out, "w", 1) == 1 ? 0 : 1);
        }
    }
    // Whether it is still waiting.
    bool waiting() const { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }
    // Reads its byte and waits for it: its exit status.
    int release() {
        const fileDescriptor in(open(fifo.c_str(), O_RDONLY | O_CLOEXEC));
        char byte = 0;
        EXPECT_EQ(1, read(in.get(), &byte, 1));
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~blockedWriter() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    blockedWriter(const blockedWriter&) = delete;
    blockedWriter& operator=(const blockedWriter&) = delete;

private:
    std::string fifo;
    pid_t pid;
};

TEST(LeftoverSweep, RemovesTheLeftoverOfARunGoneAndNothingElse) {
    tempFolder folder;
    const bool root = geteuid() == 0;
    ASSERT_TRUE(std::filesystem::create_directory(folder / "elsewhere"));
    const std::string leftover = shaped('a');
    ASSERT_TRUE(writeFile(folder / leftover, "left by a killed run"));
    ASSERT_EQ(0, chmod((folder / leftover).c_str(), 0600));

    // What must stay, and whether the sweep may even open it.
    struct keep {
        std::string name;
        bool mayOpen;
    };
    std::vector<keep> kept;
    const auto file = [&](const std::string& name, bool mayOpen) {
        ASSERT_TRUE(writeFile(folder / name, "the user's")) << name;
        kept.push_back({name, mayOpen});
    };
    for (const std::string& name : {std::string(".plndAb12Cd"), std::string(".plndrawing"),
                                    std::string(auxiliaryPrefix) + std::string(23, 'b')}) {
        file(name, false);
    }
    ASSERT_EQ(0, mkfifo((folder / shaped('c')).c_str(), 0600));
    kept.push_back({shaped('c'), false});
    blockedWriter writer(folder / shaped('c'));
    ASSERT_TRUE(writeFile(folder / "elsewhere/target", "linked to"));
    ASSERT_EQ(0, symlink((folder / "elsewhere/target").c_str(), (folder / shaped('d')).c_str()));
    kept.push_back({shaped('d'), false});
    ASSERT_EQ(0, mkdir((folder / shaped('e')).c_str(), 0700));
    kept.push_back({shaped('e'), false});
    file(shaped('f'), true);
    ASSERT_EQ(0, link((folder / shaped('f')).c_str(), (folder / "second name").c_str()));
    file(shaped('g'), true);
    const fileDescriptor flocked(open((folder / shaped('g')).c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(0, flock(flocked.get(), LOCK_EX));
    file(shaped('h'), true);
    const fileDescriptor recordLocked(open((folder / shaped('h')).c_str(), O_RDWR | O_CLOEXEC));
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(0, fcntl(recordLocked.get(), F_SETLK, &lock));
    file(shaped('i'), true);
    const fileDescriptor openForWriting(open((folder / shaped('i')).c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(openForWriting.isOpen());
    if (root) {
        file(shaped('j'), false);
        ASSERT_EQ(0, chown((folder / shaped('j')).c_str(), otherUser, otherGroup));
        ASSERT_EQ(0, chmod((folder / shaped('j')).c_str(), 0600));
        // The null device's number, made here so that nothing outside the folder is touched.
        if (mknod((folder / shaped('k')).c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
            kept.push_back({shaped('k'), false});
        }
    } else {
        std::printf("not root: another user's file and a device are not among the fixtures\n");
    }
    ASSERT_TRUE(writer.waiting());

    const openWatch watch({folder.path(), folder / "elsewhere"});
    const auto run = runPlindar({folder / "out.html"}, "a,b\n");
    EXPECT_EQ(0, run.exitStatus);
    EXPECT_EQ("", run.err);
    EXPECT_TRUE(readFile(folder / "out.html").has_value());

    EXPECT_FALSE(std::filesystem::exists(folder / leftover));
    const std::set<std::string> opened = watch.opened();
    for (const keep& k : kept) {
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(folder / k.name)))
            << k.name;
        if (!k.mayOpen) {
            EXPECT_FALSE(opened.contains(k.name)) << k.name << " was opened";
        }
    }
    EXPECT_FALSE(opened.contains("target")) << "a link was followed";
    EXPECT_EQ("linked to", readFile(folder / "elsewhere/target"));
    EXPECT_EQ("the user's", readFile(folder / shaped('f')));
    // The writer on the pipe was never let through: it still waits, and its byte
    // reaches the reader that comes now.
    EXPECT_TRUE(writer.waiting());
    EXPECT_EQ(0, writer.release());
}

// Shows that in a folder that everyone may write, with the sticky bit, as /tmp
// is, a run as root removes its own kind of leftover and not another user's file
// of that shape.
TEST(LeftoverSweep, LeavesAnotherUsersFileInAStickyFolder) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    tempFolder folder;
    ASSERT_EQ(0, chmod(folder.path().c_str(), 01777));
    ASSERT_TRUE(writeFile(folder / shaped('a'), "left by a killed run"));
    ASSERT_TRUE(writeFile(folder / shaped('b'), "another user's"));
    ASSERT_EQ(0, chown((folder / shaped('b')).c_str(), otherUser, otherGroup));
    ASSERT_EQ(0, chmod((folder / shaped('b')).c_str(), 0600));
    const auto run = runPlindar({folder / "out.html"}, "a,b\n");
    EXPECT_EQ(0, run.exitStatus);
    EXPECT_EQ((std::vector<std::string>{shaped('b'), "out.html"}), folder.names());
    EXPECT_EQ("another user's", readFile(folder / shaped('b')));
}

// Shows that an output named in the auxiliary shape, given directly or through a
// link, is the run's own and gets the document instead of being swept.
TEST(LeftoverSweep, OwnOutputOfTheShapeIsKept) {
    tempFolder folder;
    const std::string name = shaped('r');
    for (const std::string& path : {folder / name, folder / "link"}) {
        ASSERT_TRUE(writeFile(folder / name, "old\n"));
        if (path == folder / "link") {
            ASSERT_EQ(0, symlink(name.c_str(), path.c_str()));
        }
        const auto run = runPlindar({path}, "a,b\n");
        EXPECT_EQ(0, run.exitStatus) << path;
        const std::optional<std::string> now = readFile(folder / name);
        ASSERT_TRUE(now.has_value()) << path;
        EXPECT_TRUE(now->starts_with("<HTML>")) << path;
    }
}

} // namespace
